// Loading: the start screen shows how far the download is on the smallest
// phone, the game starts once the code and the title's files are in, and the
// rest of the pack comes behind the title, which holds touches until it is in.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { watchConsole } from './browser.mjs';
import { dump, kPhone, openBrowser, pressStart, step } from './game_page.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

// Holds back every request whose path matches `pattern` until release().
async function holdBack(page, pattern) {
  const held = [];
  let released = false;
  await page.route(pattern, (route) => (released ? route.continue() : held.push(route)));
  return { release: () => { released = true; for (const r of held.splice(0)) r.continue(); }, held };
}

// What a first frame may still make of its own: the plain white texture
// solid quads draw with.
const kFirstFrameOwnTextures = 1;
const kSmallest = { ...kPhone, viewport: { width: 320, height: 568 }, deviceScaleFactor: 2 };

test('on the smallest phone the progress bar fits and moves, and the title follows it', async () => {
  const ctx = await env.browser.newContext(kSmallest);
  const page = await ctx.newPage();
  try {
    const title = await holdBack(page, /pack-title\.[0-9a-f]+\.bin$/);
    await page.goto(env.site.url);
    await page.waitForFunction(() => document.getElementById('progress').getAttribute('aria-valuenow') !== '0',
                               null, { timeout: 30000 });
    const box = await page.locator('#progress').boundingBox();
    assert.ok(box && box.x >= 0 && box.x + box.width <= 320, `the bar spills off a 320 px phone (${JSON.stringify(box)})`);
    // One Play: the title's own. The page has no button of its own to press.
    assert.equal(await page.locator('#start button').count(), 0, 'the start screen has a button of its own');
    assert.equal(await page.isVisible('#start'), true, 'the game took over before the title\'s files are in');
    const part = Number(await page.getAttribute('#progress', 'aria-valuenow'));
    assert.ok(part > 0 && part < 100, `the bar stands at ${part}% with the title's files held back`);
    title.release();
    await page.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
    await page.waitForFunction(() => document.getElementById('start').hidden, null, { timeout: 5000 })
      .catch(() => assert.fail('the title did not take over the page once its files were in'));
  } finally {
    await ctx.close();
  }
});

test('the title plays on its own files alone, holds touches, and goes on once the rest is in', async () => {
  const ctx = await env.browser.newContext(kPhone);
  const page = await ctx.newPage();
  const log = watchConsole(page);
  try {
    const rest = await holdBack(page, /pack-(sounds|rest)\.[0-9a-f]+\.bin$/);
    await page.goto(env.site.url + '?seed=1&frames=manual');
    await page.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
    // The context was made while the loading screen showed.
    assert.equal(await page.evaluate(() => document.getElementById('canvas').getContext('2d')), null,
                 'the canvas has no WebGL context before the title');
    await pressStart(page);
    await step(page, 200);  // past the title's input lock
    await page.waitForTimeout(300);
    assert.ok(rest.held.length > 0, 'the rest of the pack was not asked for once the title showed');
    assert.equal((await dump(page)).scene, 'Main_Screen', 'the title did not start on its own files');
    assert.ok(await page.isVisible('#loading-rest'), 'no bar while the rest of the pack loads');
    const problems = log.lines.filter((l) => /missing|cannot be read|placeholder/i.test(l));
    assert.deepEqual(problems, [], 'the title asked for a file it was not given first');

    // A tap on Play now is held: the next screen's files are not in yet.
    const playAt = await page.evaluate(() => {
      const n = JSON.parse(Module.ccall('kelmora_dump', 'string', [], [])).nodes.find((x) => x.name === 'playButton');
      const r = document.getElementById('canvas').getBoundingClientRect();
      const [x, y] = [n.world[0] + n.world[2] / 2, n.world[1] + n.world[3] / 2];
      return { x: r.left + (x / 768) * r.width, y: r.top + ((1024 - y) / 1024) * r.height };
    });
    await page.touchscreen.tap(playAt.x, playAt.y);
    await step(page, 150);
    assert.equal((await dump(page)).scene, 'Main_Screen', 'a touch reached the game before its pack was in');

    rest.release();
    await page.waitForFunction(() => window.kelmoraPackComplete === true, null, { timeout: 30000 });
    assert.equal(await page.isVisible('#loading-rest'), false, 'the bar stays after the pack is in');
    // The music the title asked for before its bytes came plays now.
    await step(page, 10);
    await page.waitForFunction(() => Module.kelmoraAudio.state().music.playing, null, { timeout: 5000 })
      .catch(() => assert.fail('the title music did not start once it arrived'));
    await page.touchscreen.tap(playAt.x, playAt.y);
    await step(page, 150);
    assert.equal((await dump(page)).scene, 'Level_Screen', 'Play did not lead on once the pack was in');
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});

test('the loading screen makes the title\'s textures while it waits, and the title\'s first frame reuses them', async () => {
  const ctx = await env.browser.newContext(kPhone);
  const page = await ctx.newPage();
  const log = watchConsole(page);
  try {
    await page.goto(env.site.url + '?seed=1&frames=manual');
    await page.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
    const pictures = await page.evaluate(() => {
      const site = JSON.parse(document.getElementById('kelmora-site').textContent);
      return site.parts[0].files.map(([name]) => name).concat(site.start.map(([, name]) => name))
        .filter((name) => /\.png$/i.test(name)).length;
    });
    const textures = () => page.evaluate(() => Module._kelmora_gl_objects(0));
    // One texture a picture, and nothing else drawn yet.
    await page.waitForFunction((n) => Module._kelmora_gl_objects(0) >= n, pictures, { timeout: 10000 })
      .catch(() => {});  // the count below says what was made
    const before = await textures();
    assert.equal(before, pictures, `the loading screen made ${before} textures for the title's ${pictures} pictures`);
    await step(page, 1);
    assert.ok(await page.evaluate(() => performance.getEntriesByName('kelmora-first-frame').length > 0),
              'the step drew no frame');
    const made = (await textures()) - before;
    assert.ok(made <= kFirstFrameOwnTextures,
              `the first frame made ${made} textures: the title's pictures were uploaded again`);
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});
