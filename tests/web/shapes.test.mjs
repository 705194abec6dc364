// The game made for every screen: on tall phones, a tablet and in landscape
// the canvas covers the page, every screen shows the game's own art on every
// pixel (none is the black a bare surface is cleared to, on the canvas or
// the page around it) and matches the native runner's shot on a surface of
// the same size, and a finger plays the title's settings, Play, the
// selection screen and a whole face surgery, landing on every tool and
// button where they are drawn (the tray stands lower on a tall screen).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { dump, kShapes, nodeOf, centreOf, openBrowser, openGame, playthroughFor, pressStart, step } from './game_page.mjs';
import { Pointer, gesturesOf } from './gestures.mjs';
import { compareWithNative } from './screens.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

const kSettle = 150;  // frames: past the title's 2.3 s lock; the tools have slid in
const kScreens = ['', 'Level_Screen', 'Eye_SurgeryView', 'Eye_SurgeryView_ZOOM', 'Face_SurgeryView',
                  'Lips_SurgeryView', 'Lips_SurgeryView_ZOOM'];

// Pixels of a PNG that are exactly black, counted in the page.
async function blackPixels(page, png) {
  return page.evaluate(async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    const d = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0) ++n;
    return { black: n, total: bitmap.width * bitmap.height };
  }, png.toString('base64'));
}

for (const { label, device } of kShapes) {
  for (const scene of kScreens) {
    test(`on a ${label}, ${scene || 'the title'} fills the screen with art and matches the native shot`, async (t) => {
      const { ctx, page, log } = await openGame(env, device, `seed=1&frames=manual&windowed${scene ? `&scene=${scene}` : ''}`);
      try {
        await pressStart(page);
        await step(page, kSettle);
        const name = scene || 'Main_Screen';
        assert.equal((await dump(page)).scene, name, `the page did not open ${name}`);
        const whole = await page.screenshot();
        const { black, total } = await blackPixels(page, whole);
        t.diagnostic(`game art on ${(100 * (1 - black / total)).toFixed(3)}% of the page`);
        assert.equal(black, 0, `${black} of ${total} pixels of the page are black`);
        const shots = [{ name, png: await page.locator('#canvas').screenshot() }];
        assert.deepEqual(log.errors, [], 'the page logged errors');
        const differences = await compareWithNative(page, `frames ${kSettle}\nshot ${name}.png\n`, shots, scene);
        const m = shots[0].measured;
        t.diagnostic(`mean ${m.meanAbs.toFixed(2)}, far ${(m.farShare * 100).toFixed(2)}%, worst square ${m.worstBlock.toFixed(1)}`);
        assert.deepEqual(differences, [], `the screen differs from the native shot:\n${differences.join('\n')}`);
      } finally {
        await ctx.close();
      }
    });
  }

  test(`on a ${label} a finger works the settings button, plays Play, the selection screen and a whole face surgery`, async () => {
    const { ctx, page, log } = await openGame(env, device, 'seed=1&frames=manual&windowed');
    try {
      await pressStart(page);
      const pointer = new Pointer(page, 'touch');
      await pointer.frames(kSettle);
      let scene = await dump(page);
      assert.equal(scene.scene, 'Main_Screen', 'the game did not start on the title screen');
      // The settings button sits near the top edge: a tap folds its column (the
      // title opens it), another opens it again.
      const before = nodeOf(scene, 'buttonMenus[5]').y;
      const settings = centreOf(nodeOf(scene, 'settingButton'));
      await pointer.tap(settings.x, settings.y);
      await pointer.frames(60);
      scene = await dump(page);
      assert.notEqual(nodeOf(scene, 'buttonMenus[5]').y, before, 'a tap on the settings button did not move its column');
      await pointer.tap(settings.x, settings.y);
      await pointer.frames(60);

      const play = centreOf(nodeOf(scene, 'playButton'));
      await pointer.tap(play.x, play.y);
      await pointer.frames(150);
      scene = await dump(page);
      assert.equal(scene.scene, 'Level_Screen', 'Play did not lead to the selection screen');
      // The middle of the face icon as drawn.
      const face = centreOf(nodeOf(scene, 'faceSurgeryIcon'));
      await pointer.tap(face.x, face.y);
      let waited = 0;
      while ((await dump(page)).scene !== 'Face_SurgeryView' && waited < 180) { await pointer.frames(1); ++waited; }
      assert.equal((await dump(page)).scene, 'Face_SurgeryView', 'the face icon did not open the face surgery');

      await pointer.play(gesturesOf(readFileSync(playthroughFor(device, 'face.script'), 'utf8')));
      scene = await dump(page);
      const share = nodeOf(scene, 'buttonMenus[5]');
      assert.ok(Math.abs(share.x - (100 + 4 * 140)) < 1e-3,
                `the surgery did not end with the settings panel open (its last button is at x=${share.x}): a touch missed`);
      assert.deepEqual(log.errors, [], 'the page logged errors');
    } finally {
      await ctx.close();
    }
  });
}
