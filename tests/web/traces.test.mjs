// The three surgery playthroughs, played by the browser build's script
// player (the same one kelmora-sim uses, fixed step, seed 1), give the same
// trace as the native runner.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { openBrowser, openGame, playthroughDir, simBinary, kDesktop, surfaceOf } from './game_page.mjs';
import { firstDifference, largestNumberGap, parseTrace } from './trace_compare.mjs';

let env, game;
before(async () => {
  env = await openBrowser();
  game = await openGame(env, kDesktop, 'hold');  // the script player runs the game, not the page
});
after(async () => env && env.close());

for (const name of ['face', 'eye', 'lips']) {
  test(`the ${name} surgery playthrough gives the native runner's trace in Chromium`, async (t) => {
    const script = readFileSync(path.join(playthroughDir, `${name}.script`), 'utf8');
    const scene = readFileSync(path.join(playthroughDir, `${name}.scene`), 'utf8').trim();
    // The browser's script player lays the game out on the page's canvas.
    const [w, h] = await surfaceOf(game.page);
    const native = execFileSync(simBinary, ['--seed', '1', '--surface', String(w), String(h), '--scene', scene],
                                { input: script, encoding: 'utf8', maxBuffer: 256 << 20 });
    const web = await game.page.evaluate(([script, scene]) =>
      Module.ccall('kelmora_run_script', 'string', ['string', 'number', 'string'], [script, 1, scene]), [script, scene]);
    assert.ok(!web.startsWith('error:'), `the browser's script player refused the script: ${web}`);
    const expected = parseTrace(native), actual = parseTrace(web);
    assert.ok(expected.some((e) => e.ev === 'scene'), 'the native trace has no scene event: the script did not run');
    const difference = firstDifference(expected, actual);
    assert.equal(difference, null, `the ${name} traces differ: ${difference}`);
    t.diagnostic(`${expected.length} events alike; largest number gap ${largestNumberGap(expected, actual)}`);
    assert.deepEqual(game.log.errors, [], 'the page logged errors');
  });
}
