// Two launches of the game in one page: each script the test page's player
// plays is a launch of its own, ended by the engine's shutdown, as a kept
// Android process launches the game again. Nothing of the first reaches the
// second: sound switched off in one is on at the start of the next.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { centreOf, kDesktop, nodeOf, openBrowser, openGame } from './game_page.mjs';
import { parseTrace } from './trace_compare.mjs';

let env, game;
before(async () => {
  env = await openBrowser();
  game = await openGame(env, kDesktop, 'hold');  // the script player runs the game, not the page
});
after(async () => env && env.close());

const launch = async (script) => {
  const trace = await game.page.evaluate((script) =>
    Module.ccall('kelmora_run_script', 'string', ['string', 'number', 'string'], [script, 1, '']), script);
  assert.ok(!trace.startsWith('error:'), `the script player refused the script: ${trace}`);
  return parseTrace(trace);
};
const lastDump = (events) => events.filter((e) => e.ev === 'dump').at(-1);
// The music came back after the trip to the background (the title's panel
// also resumes it as it is made, with sound on).
const musicResumed = (events) => {
  const paused = events.findLastIndex((e) => e.ev === 'music_pause');
  assert.ok(paused >= 0, 'the game did not go to the background');
  return events.slice(paused).some((e) => e.ev === 'music_resume');
};
// Out to the background and back, then a look at the title.
const backAndLook = 'background\nforeground\nwait 0.1\ndump\n';

test('sound switched off in one launch is on at the start of the next in the same page', async () => {
  const sound = centreOf(nodeOf(lastDump(await launch('wait 2.5\ndump\n')), 'soundButton'));

  const first = await launch(`wait 2.5\ndown ${sound.x} ${sound.y}\nup ${sound.x} ${sound.y}\nwait 0.5\n${backAndLook}`);
  assert.equal(nodeOf(lastDump(first), 'soundButton').image, 'MainScreen_soundof.png', 'the tap did not switch sound off');
  assert.ok(!musicResumed(first), 'with sound off the music came back from the background');

  const second = await launch(`wait 2.5\n${backAndLook}`);
  assert.equal(nodeOf(lastDump(second), 'soundButton').image, 'MainScreen_soundon.png',
               'the second launch started with the first one\'s sound off');
  assert.ok(musicResumed(second), 'with sound on the music did not come back from the background');
  assert.deepEqual(game.log.errors, [], 'the page logged errors');
});
