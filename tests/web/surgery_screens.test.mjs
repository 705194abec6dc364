// Every surgery screen as WebGL draws it in the browser, laid beside the
// native runner's shot of the same frame (the title, the selection screen
// and the finished face surgery are compared in input.test.mjs).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { dump, kPhone, openBrowser, openGame, pressStart, step } from './game_page.mjs';
import { compareWithNative } from './screens.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

const kSettle = 120;  // frames: the tools have slid in and the first hint pulses
const kScreens = ['Eye_SurgeryView', 'Eye_SurgeryView_ZOOM', 'Face_SurgeryView', 'Lips_SurgeryView',
                  'Lips_SurgeryView_ZOOM'];

for (const scene of kScreens) {
  test(`${scene} in WebGL matches the native shot`, async (t) => {
    const { ctx, page, log } = await openGame(env, kPhone, `seed=1&frames=manual&windowed&scene=${scene}`);
    try {
      await pressStart(page);
      await step(page, kSettle);
      assert.equal((await dump(page)).scene, scene, `the page did not open ${scene}`);
      const shots = [{ name: scene, png: await page.locator('#canvas').screenshot() }];
      assert.deepEqual(log.errors, [], 'the page logged errors');

      const differences = await compareWithNative(page, `frames ${kSettle}\nshot ${scene}.png\n`, shots, scene);
      const m = shots[0].measured;
      t.diagnostic(`${scene}: mean ${m.meanAbs.toFixed(2)}, far ${(m.farShare * 100).toFixed(2)}%, ` +
                   `worst square ${m.worstBlock.toFixed(1)}`);
      assert.deepEqual(differences, [], `the screen differs from the native shot:\n${differences.join('\n')}`);
    } finally {
      await ctx.close();
    }
  });
}
