// Going to the background holds the music and every effect and stops the
// frame loop; coming back resumes them as the desktop does (the music only
// while sound is on).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { audioState, centreOf, dump, kPhone, nodeOf, openBrowser, openGame, pressStart, setVisibility, step } from './game_page.mjs';
import { Pointer } from './gestures.mjs';
import { measureScreens } from './screens.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

const steps = (page) => page.evaluate(() => Module._kelmora_steps());
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

test('a hidden page holds music and effects and stops the loop; shown again, both resume', async () => {
  const { ctx, page, log } = await openGame(env, kPhone, 'seed=1');
  try {
    await pressStart(page);
    await page.waitForFunction(() => Module.kelmoraAudio.state().music.playing && Module._kelmora_steps() > 20);

    await setVisibility(page, 'hidden');
    const stepsHidden = await steps(page);
    await pause(500);
    assert.equal(await steps(page), stepsHidden, 'the game kept stepping in the background');
    assert.equal(await page.evaluate(() => Module._kelmora_frames_running()), 0, 'the frame loop still runs');
    let sound = await audioState(page);
    assert.equal(sound.context, 'suspended', 'effects and music still sound in the background');
    assert.equal(sound.music.paused, true, 'the game did not pause its music');
    assert.equal(sound.effectsPaused, true, 'the game did not pause its effects');

    await setVisibility(page, 'visible');
    await page.waitForFunction((n) => Module._kelmora_steps() > n + 10, stepsHidden, { timeout: 5000 });
    sound = await audioState(page);
    assert.equal(sound.context, 'running', 'the sound did not come back');
    assert.equal(sound.music.playing, true, 'the music did not resume');
    assert.equal(sound.effectsPaused, false, 'the effects did not resume');
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});

test('with sound switched off the music stays paused after the page comes back', async () => {
  const { ctx, page, log } = await openGame(env, kPhone, 'seed=1&frames=manual');
  try {
    await pressStart(page);
    const finger = new Pointer(page, 'touch');
    await finger.frames(150);
    // The title's panel is spread out from the start.
    const sound = centreOf(nodeOf(await dump(page), 'soundButton'));
    await finger.tap(sound.x, sound.y);
    await finger.frames(30);
    assert.equal((await audioState(page)).music.volume, 0, 'the sound button did not silence the music');

    await setVisibility(page, 'hidden');
    await setVisibility(page, 'visible');
    await step(page, 30);
    // The output's suspend and resume settle in the browser's own time (a
    // loaded machine takes a while): wait for the resume to land, then look.
    await page
      .waitForFunction(() => Module.kelmoraAudio.state().context === 'running', null, { timeout: 5000 })
      .catch(() => {});
    const after = await audioState(page);
    assert.equal(after.context, 'running', 'the sound output did not come back');
    assert.equal(after.music.paused, true, 'the music came back although sound is off');
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});

test('a lost WebGL context comes back and the game draws again', async () => {
  const { ctx, page, log } = await openGame(env, kPhone, 'seed=1&frames=manual');
  try {
    await pressStart(page);
    await step(page, 150);
    const before = await page.locator('#canvas').screenshot();
    await page.evaluate(() => new Promise((resolve) => {
      const canvas = document.getElementById('canvas');
      const lose = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      canvas.addEventListener('webglcontextlost', () => setTimeout(() => lose.restoreContext(), 50), { once: true });
      canvas.addEventListener('webglcontextrestored', () => resolve(), { once: true });
      lose.loseContext();
    }));
    await step(page, 1);
    const after = await page.locator('#canvas').screenshot();
    const d = await measureScreens(page, before, after);
    assert.ok(d.meanAbs < 3 && d.worstBlock < 30,
              `after the context came back the title is not drawn as before (mean ${d.meanAbs.toFixed(2)}, ` +
              `worst square ${d.worstBlock.toFixed(1)})`);
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});

test('context losses leave no dead GL names behind', async () => {
  const { ctx, page, log } = await openGame(env, kPhone, 'seed=1&frames=manual');
  try {
    await pressStart(page);
    await step(page, 150);
    const loseAndRestore = () => page.evaluate(() => new Promise((resolve) => {
      const canvas = document.getElementById('canvas');
      const lose = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      canvas.addEventListener('webglcontextlost', () => setTimeout(() => lose.restoreContext(), 20), { once: true });
      canvas.addEventListener('webglcontextrestored', () => resolve(), { once: true });
      lose.loseContext();
    }));
    const live = () => page.evaluate(() => [0, 1, 2, 3].map((k) => Module._kelmora_gl_objects(k)));
    await loseAndRestore();
    await step(page, 2);
    const once = await live();
    assert.ok(once[0] > 0 && once[2] > 0, `the redrawn title holds no textures or programs (${once})`);
    for (let i = 0; i < 5; ++i) {
      await loseAndRestore();
      await step(page, 2);
    }
    assert.deepEqual(await live(), once, 'textures, buffers, programs and shaders pile up with each loss');
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});
