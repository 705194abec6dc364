// Real input through the browser's event path: a finger (CDP touch events)
// on a phone and the mouse on a tablet play Play, the selection screen and
// a whole face surgery. Frames are stepped by the test, so each screen can
// be laid beside the native runner's shot of the same moment.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { dump, kPhone, kTablet, openBrowser, openGame, playthroughFor } from './game_page.mjs';
import { Pointer, gesturesOf } from './gestures.mjs';
import { compareWithNative } from './screens.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

const centre = (node) => ({ x: node.world[0] + node.world[2] / 2, y: node.world[1] + node.world[3] / 2 });
const nodeOf = (scene, name) => {
  const n = scene.nodes.find((x) => x.name === name);
  assert.ok(n, `no node '${name}' on ${scene.scene}`);
  return n;
};

for (const [label, device, kind] of [['phone', kPhone, 'touch'], ['tablet', kTablet, 'mouse']]) {
  test(`on a ${label} (${kind}) Play, the selection screen and a whole face surgery play to the end`, async (t) => {
    const { ctx, page, log } = await openGame(env, device, 'seed=1&frames=manual&windowed');
    const shots = [];
    try {
      // The game starts by itself; the first tap (on the title's Play) is the pointer's.
      await page.waitForFunction(() => document.getElementById('start').hidden);
      const pointer = new Pointer(page, kind);
      const shoot = async (name) => {
        shots.push({ name, png: await page.locator('#canvas').screenshot() });
        pointer.script.push(`shot ${name}.png`);
      };

      await pointer.frames(150);  // the title's input lock is 2.3 s
      let scene = await dump(page);
      assert.equal(scene.scene, 'Main_Screen', 'the game did not start on the title screen');
      await shoot('title');
      const play = centre(nodeOf(scene, 'playButton'));
      await pointer.tap(play.x, play.y);
      await pointer.frames(150);
      scene = await dump(page);
      assert.equal(scene.scene, 'Level_Screen', 'Play did not lead to the selection screen');
      await shoot('selection');

      // The middle of the face icon as drawn.
      const face = centre(nodeOf(scene, 'faceSurgeryIcon'));
      await pointer.tap(face.x, face.y);
      let waited = 0;
      while ((await dump(page)).scene !== 'Face_SurgeryView' && waited < 180) { await pointer.frames(1); ++waited; }
      assert.equal((await dump(page)).scene, 'Face_SurgeryView', 'the face icon did not open the face surgery');

      // The playthrough was written from the face scene's start, on this shape.
      const script = readFileSync(playthroughFor(device, 'face.script'), 'utf8');
      await pointer.play(gesturesOf(script));
      scene = await dump(page);
      const share = nodeOf(scene, 'buttonMenus[5]');
      assert.ok(Math.abs(share.x - (100 + 4 * 140)) < 1e-3,
                `the surgery did not end with the settings panel open (its last button is at x=${share.x})`);
      await shoot('face-done');
      if (process.env.KELMORA_KEEP_SHOTS)
        for (const s of shots) writeFileSync(path.join(process.env.KELMORA_KEEP_SHOTS, `${label}-${s.name}.png`), s.png);
      assert.deepEqual(log.errors, [], 'the page logged errors');

      const differences = await compareWithNative(page, pointer.script.join('\n') + '\n', shots);
      for (const s of shots)
        t.diagnostic(`${s.name}: mean ${s.measured.meanAbs.toFixed(2)}, far ${(s.measured.farShare * 100).toFixed(2)}%, ` +
                     `worst square ${s.measured.worstBlock.toFixed(1)}`);
      assert.deepEqual(differences, [], `screens differ from the native shots:\n${differences.join('\n')}`);
    } finally {
      await ctx.close();
    }
  });
}
