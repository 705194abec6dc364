// The page as a player first meets it: no console error, a loading screen,
// then the title, whose Play takes the first tap and starts the sound.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { audioState, designToPage, dump, kPhone, kTablet, nodeOf, openBrowser, openGame } from './game_page.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

for (const [label, device] of [['phone', kPhone], ['tablet', kTablet]]) {
  test(`on a ${label} the loading screen gives way to the title by itself, whose Play takes the first tap`, async () => {
    const { ctx, page, log } = await openGame(env, device);
    try {
      // One Play: the game's own. The page shows a loading bar, then the title.
      assert.equal(await page.locator('#start button').count(), 0, 'the page has a start button of its own');
      await page.waitForFunction(() => document.getElementById('start').hidden, null, { timeout: 5000 })
        .catch(() => assert.fail('the title did not take over the page by itself'));
      await page.waitForFunction(() => Module._kelmora_steps() > 150, null, { timeout: 10000 });  // the title's 2.3 s lock
      let scene = await dump(page);
      assert.equal(scene.scene, 'Main_Screen', 'the first screen is not the title');

      // The first tap: on the middle of the title's Play as drawn.
      const play = nodeOf(scene, 'playButton');
      const at = await designToPage(page, play.world[0] + play.world[2] / 2, play.world[1] + play.world[3] / 2);
      await page.touchscreen.tap(at.x, at.y);
      await page.waitForFunction(() => Module.kelmoraAudio.state().context === 'running', null, { timeout: 5000 })
        .catch(() => assert.fail('the first tap did not unlock the sound'));
      const sound = await audioState(page);
      assert.equal(sound.music.path, '/pack/mainmenu.mp3', 'the title music is not playing');
      await page.waitForFunction(() => JSON.parse(Module.ccall('kelmora_dump', 'string', [], [])).scene === 'Level_Screen',
                                 null, { timeout: 5000 })
        .catch(() => assert.fail('the first tap on Play did not lead to the selection screen'));

      // Canvas: the whole viewport, at the device pixel ratio.
      const box = await page.evaluate(() => {
        const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
        return { w: r.width, h: r.height, left: r.left, top: r.top, pw: c.width, ph: c.height,
                 vw: innerWidth, vh: innerHeight, dpr: devicePixelRatio,
                 scrollable: document.scrollingElement.scrollHeight > innerHeight };
      });
      assert.ok(Math.abs(box.w - box.vw) < 1 && Math.abs(box.h - box.vh) < 1 && box.left === 0 && box.top === 0,
                `the canvas is ${box.w} x ${box.h} at ${box.left}, ${box.top}, not the whole ${box.vw} x ${box.vh} viewport`);
      assert.equal(box.pw, Math.round(box.w * box.dpr), 'the canvas is not drawn at the device pixel ratio');
      assert.equal(box.scrollable, false, 'the page scrolls');
      assert.deepEqual(log.errors, [], 'the page logged errors');
    } finally {
      await ctx.close();
    }
  });
}
