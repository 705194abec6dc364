// The page as a player first meets it: no console error, the start screen,
// and after one tap the title screen with its music.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { audioState, dump, kPhone, kTablet, openBrowser, openGame } from './game_page.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

for (const [label, device] of [['phone', kPhone], ['tablet', kTablet]]) {
  test(`on a ${label} the start screen takes one tap and the title screen plays`, async () => {
    const { ctx, page, log } = await openGame(env, device);
    try {
      assert.ok(await page.isVisible('#start'), 'the start screen is not shown');
      assert.equal((await page.textContent('#play')).trim(), 'Play', 'the start button does not say Play');
      await page.tap('#play');
      await page.waitForFunction(() => document.getElementById('start').hidden, null, { timeout: 5000 });
      await page.waitForFunction(() => Module._kelmora_steps() > 30, null, { timeout: 10000 });
      const scene = await dump(page);
      assert.equal(scene.scene, 'Main_Screen', 'the first screen after the tap is not the title');
      await page.waitForFunction(() => Module.kelmoraAudio.state().music.playing, null, { timeout: 5000 });
      const sound = await audioState(page);
      assert.equal(sound.context, 'running', 'the start tap did not unlock the audio');
      assert.equal(sound.music.path, '/pack/mainmenu.mp3', 'the title music is not playing');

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
