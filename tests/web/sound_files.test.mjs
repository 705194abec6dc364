// The browser decodes every sound the game ships (mp3, wav and m4a), and a
// file it cannot decode plays as silence with one warning, however often
// the game asks for it.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { kPhone, openBrowser, openGame, pressStart } from './game_page.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

test('every sound of the pack decodes in the browser', async () => {
  const { ctx, page, log } = await openGame(env, kPhone, 'seed=1&frames=manual');
  try {
    await pressStart(page);
    const result = await page.evaluate(async () => {
      const names = Module.FS.readdir('/pack').filter((n) => /\.(mp3|wav|m4a)$/.test(n));
      const failed = [];
      for (const n of names) {
        const buf = await Module.kelmoraAudio.buffer('/pack/' + n);
        if (!buf || !(buf.duration > 0)) failed.push(n);
      }
      return { kinds: [...new Set(names.map((n) => n.split('.').pop()))].sort(), count: names.length, failed };
    });
    assert.deepEqual(result.kinds, ['m4a', 'mp3', 'wav'], 'the pack no longer has every kind of sound file');
    assert.deepEqual(result.failed, [], `the browser could not decode ${result.failed.join(', ')}`);
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});

test('a sound file the browser cannot decode plays as silence, said once', async () => {
  const { ctx, page, log } = await openGame(env, kPhone, 'seed=1&frames=manual');
  try {
    await pressStart(page);
    const state = await page.evaluate(async () => {
      Module.FS.writeFile('/broken.mp3', new TextEncoder().encode('not a sound at all'));
      const audio = Module.kelmoraAudio;
      audio.request('playEffect', '/broken.mp3', 900101, true, 1, 0, 1);
      audio.request('playEffect', '/broken.mp3', 900102, false, 1, 0, 1);
      audio.request('playMusic', '/broken.mp3', 0, true);
      await audio.buffer('/broken.mp3');
      await new Promise((r) => setTimeout(r, 100));
      return audio.state();
    });
    const warnings = log.lines.filter((l) => l.includes('cannot decode /broken.mp3'));
    assert.equal(warnings.length, 1, `the broken file was reported ${warnings.length} times`);
    assert.deepEqual(state.effects.filter((e) => e.path === '/broken.mp3'), [], 'a silent effect is still held');
    assert.equal(state.music.playing, false, 'a broken music file counts as playing');
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});
