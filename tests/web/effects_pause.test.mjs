// Effects held while the game is away: silent while held, a looping one goes
// on from the place it halted (not from the top, and not as if it had played
// on), and one asked for while held waits and then plays from its start.
// The sounds are requested as the game's sound backend requests them.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { kPhone, openBrowser, openGame, pressStart, setVisibility } from './game_page.mjs';
import { installProbe, loopDistance } from './sound_probe.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

const pause = (ms) => new Promise((r) => setTimeout(r, ms));
const kLoop = '/probe-loop.wav';   // 1 s ramp, played looping at 1.5 x speed
const kPitch = 1.5;
// Seconds of the file. The places are read through the page's analyser while
// other work shares the machine: they jitter by a few render blocks. The
// faults they catch are off by 0.3 s or more.
const kTolerance = 0.05;

// As the game's sound backend asks; gives the audio clock at that moment.
const request = (page, ...args) => page.evaluate((args) => {
  Module.kelmoraAudio.request(...args);
  return Module.kelmoraAudio.ctx.currentTime;
}, args);
const where = (page, path) => page.evaluate((path) => window.soundProbe.where(path), path);
const level = (page) => page.evaluate(() => window.soundProbe.level());
const untilHeard = (page) => page.waitForFunction(() => window.soundProbe.level() > 0.05, null, { timeout: 5000 });

async function openQuietGame() {
  const opened = await openGame(env, kPhone, 'seed=1&frames=manual');
  await pressStart(opened.page);
  await installProbe(opened.page);
  await request(opened.page, 'stopAllEffects');  // the title's own sounds would mix in
  return opened;
}

// Two ways the effects are held and let go: the game asking (its sound
// backend's pause and resume), and the page going to the background, where
// the game asks and the page also suspends the whole sound output (then the
// analyser hears nothing new, so silence is only checked in the first).
const kHolds = [
  { label: 'the game pauses and resumes its effects', outputRuns: true,
    hold: (page) => request(page, 'pauseEffects'),
    release: (page) => request(page, 'resumeEffects') },
  { label: 'the page goes to the background and comes back', outputRuns: false,
    hold: (page) => setVisibility(page, 'hidden'),
    release: (page) => setVisibility(page, 'visible') },
];

for (const { label, outputRuns, hold, release } of kHolds) {
  test(`when ${label}, a looping effect halts and goes on from its place`, async (t) => {
    const { ctx, page, log } = await openQuietGame();
    try {
      await page.evaluate((path) => window.soundProbe.writeRamp(path, 1.0), kLoop);
      await request(page, 'playEffect', kLoop, 900001, true, kPitch, 0, 1);
      await untilHeard(page);

      // The probe itself: the place moves at the effect's speed.
      const w0 = await where(page, kLoop);
      await pause(150);
      const w1 = await where(page, kLoop);
      const moved = loopDistance(w1.at, w0.at + (w1.clock - w0.clock) * kPitch, 1.0);
      assert.ok(moved < kTolerance, `the probe does not follow the playback (off by ${moved.toFixed(3)} s)`);

      // Past the loop's end at least once, and halfway through the file, so
      // that a restart from the top is as far as can be from the right place.
      await pause(600);
      await page.waitForFunction((path) => Math.abs(window.soundProbe.where(path).at - 0.5) < 0.1, kLoop,
                                 { polling: 'raf', timeout: 5000 });
      const before = await where(page, kLoop);
      const heldAt = await hold(page);
      await pause(400);
      if (outputRuns) assert.ok((await level(page)) < 1e-3, 'the effect still sounds while paused');
      const releasedAt = await release(page);
      await untilHeard(page);
      await pause(200);
      const afterwards = await where(page, kLoop);

      const heldFor = releasedAt - heldAt;  // audio-clock time the effect was held
      const played = afterwards.clock - before.clock - heldFor;
      const expected = before.at + played * kPitch;
      const off = loopDistance(afterwards.at, expected, 1.0);
      t.diagnostic(`${label}: ${off.toFixed(3)} s from the expected place`);
      assert.ok(off < kTolerance,
                `after the pause the loop is ${off.toFixed(3)} s away from where it halted ` +
                `(held ${heldFor.toFixed(3)} s of the audio clock)`);
      assert.deepEqual(log.errors, [], 'the page logged errors');
    } finally {
      await ctx.close();
    }
  });
}

test('an effect asked for while effects are paused waits, then plays from its start', async (t) => {
  const { ctx, page, log } = await openQuietGame();
  try {
    const once = '/probe-once.wav';
    await page.evaluate((path) => window.soundProbe.writeRamp(path, 2.0), once);
    await request(page, 'pauseEffects');
    await request(page, 'playEffect', once, 900002, false, 1, 0, 1);
    await pause(400);
    assert.ok((await level(page)) < 1e-3, 'an effect started while effects are paused');
    const resumedAt = await request(page, 'resumeEffects');
    await untilHeard(page);
    await pause(200);
    const w = await where(page, once);
    const off = Math.abs(w.at - (w.clock - resumedAt));  // started when asked: off by the 0.4 s pause
    t.diagnostic(`held effect: ${off.toFixed(3)} s from the expected place`);
    assert.ok(off < kTolerance, `the held effect did not start from its start (off by ${off.toFixed(3)} s)`);
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});
