// What the page's sound output really carries, read after its gain rule (an
// analyser on the limiter's output, read often enough to see every sample): the worst
// pile-up of sounds the game can make stays under full scale, though the same
// sounds summed before the rule pass it; and a praise word is heard whole
// through a stop of all effects, the next one after it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { kPhone, openBrowser, openGame, pressStart } from './game_page.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Installs `window.mixProbe`: the loudest sample and the samples at full scale,
// before the gain rule (the music and effects summed) and after it. Analysers
// of 8192 samples (186 ms at 44.1 kHz) are read every 40 ms, so every sample
// passes through a read.
async function installMixProbe(page) {
  await page.evaluate(() => {
    const audio = Module.kelmoraAudio;
    const ctx = audio.ctx;
    const probe = { before: { peak: 0, full: 0 }, after: { peak: 0, full: 0 }, polls: [] };
    const sum = ctx.createGain();
    audio.musicGain.connect(sum);
    audio.effectsGain.connect(sum);
    const listen = (node) => {
      const a = ctx.createAnalyser();
      a.fftSize = 8192;
      node.connect(a);
      return a;
    };
    const taps = [[listen(sum), 'before'], [listen(audio.limiter), 'after']];
    const data = new Float32Array(8192);
    const read = () => {
      for (const [analyser, key] of taps) {
        analyser.getFloatTimeDomainData(data);
        let peak = 0, full = 0;
        for (const v of data) { const x = Math.abs(v); if (x > peak) peak = x; if (x >= 1) full++; }
        const into = probe[key];
        into.peak = Math.max(into.peak, peak);
        into.full = Math.max(into.full, full);  // windows overlap: the most seen in one
        if (key === 'after') probe.polls.push(peak);
      }
    };
    probe.timer = setInterval(read, 40);
    probe.reset = () => { probe.before = { peak: 0, full: 0 }; probe.after = { peak: 0, full: 0 }; probe.polls = []; };
    window.mixProbe = probe;
  });
}

const kPileUp = [['laser gun.mp3', true], ['towel_playing.mp3', true], ['spa_glitter.mp3', false],
  ['finale_fanfare.mp3', false], ['tap_sound.mp3', false], ['pimple_Touch.mp3', false],
  ['pimple_Touch.mp3', false], ['pimple_Touch.mp3', false], ['tube.mp3', false]];

test('the worst pile-up the game makes never reaches full scale in the page output', async () => {
  const { ctx, page, log } = await openGame(env, kPhone, 'seed=1&frames=manual');
  try {
    await pressStart(page);
    await installMixProbe(page);
    const result = await page.evaluate(async (pileUp) => {
      const audio = Module.kelmoraAudio;
      const files = ['mainmenu.mp3', 'Fantastic!.mp3', ...pileUp.map(([f]) => f)];
      for (const f of files) await audio.buffer('/pack/' + f);  // decoded first, so all start in one block
      audio.request('stopAllEffects');
      audio.request('musicVolume', '', 0, false, 0.15);
      audio.request('playMusic', '/pack/mainmenu.mp3', 0, true);
      await new Promise((r) => setTimeout(r, 300));
      window.mixProbe.reset();
      let id = 9000;
      audio.request('playVoice', '/pack/Fantastic!.mp3', id++, false, 0, 1);
      for (const [f, loop] of pileUp) audio.request('playEffect', '/pack/' + f, id++, loop, 1, 0, 1);
      await new Promise((r) => setTimeout(r, 1500));
      const p = window.mixProbe;
      return { before: p.before, after: p.after, curve: !!audio.limiter };
    }, kPileUp);
    console.log(`pile-up: summed ${result.before.peak.toFixed(2)} (${result.before.full} samples at full scale), ` +
                `out ${result.after.peak.toFixed(3)} (${result.after.full} at full scale)`);
    assert.ok(result.curve, 'the page has no gain rule on its output');
    assert.ok(result.before.peak > 1, `the pile-up should pass full scale unruled (it peaks at ${result.before.peak})`);
    assert.equal(result.after.full, 0, 'samples at full scale in the output');
    assert.ok(result.after.peak < 0.97, `the output peaks at ${result.after.peak}`);
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});

test('a praise word is heard whole through a stop of all effects, and the next one after it', async () => {
  const { ctx, page, log } = await openGame(env, kPhone, 'seed=1&frames=manual');
  try {
    await pressStart(page);
    await installMixProbe(page);
    const result = await page.evaluate(async () => {
      const audio = Module.kelmoraAudio;
      const first = await audio.buffer('/pack/I like it.mp3'), second = await audio.buffer('/pack/Perfect.mp3');
      await audio.buffer('/pack/laser gun.mp3');
      audio.request('stopAllEffects');
      audio.request('musicVolume', '', 0, false, 0);
      await new Promise((r) => setTimeout(r, 200));
      audio.request('playEffect', '/pack/laser gun.mp3', 9101, true, 1, 0, 1);
      audio.request('playVoice', '/pack/I like it.mp3', 9102, false, 0, 1);
      await new Promise((r) => setTimeout(r, 35));
      audio.request('stopAllEffects');
      audio.request('playVoice', '/pack/Perfect.mp3', 9103, false, 0, 1);
      await new Promise((r) => setTimeout(r, 20));  // the decoded sound is handed over in a promise
      const fx = audio.effects;
      const state = { loop: fx.has(9101), first: fx.has(9102), firstAt: fx.get(9102)?.startedAt,
                      secondAt: fx.get(9103)?.startedAt, firstLength: first.duration, secondLength: second.duration };
      window.mixProbe.reset();
      // Heard through its length: the loudest sample of each 40 ms read.
      await new Promise((r) => setTimeout(r, 1000 * (first.duration + second.duration) + 300));
      state.blocks = window.mixProbe.polls;
      state.blockSeconds = 0.04;
      return state;
    });
    assert.equal(result.loop, false, 'the loop plays on after the stop of all effects');
    assert.equal(result.first, true, 'the first word was cut by the stop of all effects');
    assert.ok(Math.abs(result.secondAt - (result.firstAt + result.firstLength)) < 0.01,
              `the second word starts at ${result.secondAt}, not where the first ends (${result.firstAt + result.firstLength})`);
    // Sound in most reads while the two words last: no long hole where a word was cut.
    const words = Math.floor((result.firstLength + result.secondLength - 0.1) / result.blockSeconds);
    const heard = result.blocks.slice(0, words).filter((p) => p > 0.01).length;
    console.log(`${heard} of ${words} reads while the two words last hear them`);
    assert.ok(heard > words * 0.6, `only ${heard} of ${words} reads of the two words hear them`);
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});
