// The page keeps going, or says why it cannot, when the browser lets it
// down: a throwing call in a frame, no audio, an old decodeAudioData, no
// WebGL, odd start addresses, and a page hidden before the game starts.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { watchConsole } from './browser.mjs';
import { audioState, dump, kPhone, openBrowser, openGame, pressStart, setVisibility } from './game_page.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

const steps = (page) => page.evaluate(() => Module._kelmora_steps());

test('a call that throws during a frame does not end the frame loop', async () => {
  const { ctx, page } = await openGame(env, kPhone, 'seed=1');
  try {
    await pressStart(page);
    await page.waitForFunction(() => Module._kelmora_steps() > 20);
    // The next draw call throws, once, inside the animation frame.
    await page.evaluate(() => {
      const proto = WebGLRenderingContext.prototype, draw = proto.drawElements, drawArrays = proto.drawArrays;
      let thrown = false;
      const once = (real) => function (...args) {
        if (!thrown) { thrown = true; throw new Error('a driver hiccup'); }
        return real.apply(this, args);
      };
      proto.drawElements = once(draw);
      proto.drawArrays = once(drawArrays);
    });
    const at = await steps(page);
    await page.waitForFunction((n) => Module._kelmora_steps() > n + 30, at, { timeout: 5000 })
      .catch(() => assert.fail('the game stopped stepping after a frame threw'));
    // Hide and show still stop and restart it.
    await setVisibility(page, 'hidden');
    await setVisibility(page, 'visible');
    const back = await steps(page);
    await page.waitForFunction((n) => Module._kelmora_steps() > n + 10, back, { timeout: 5000 })
      .catch(() => assert.fail('the loop did not come back after hide and show'));
  } finally {
    await ctx.close();
  }
});

// Each case changes the browser before the page's scripts run.
const kBrowsers = [
  {
    name: 'an audio request that throws is logged and the game plays on',
    setup: () => {
      window.addEventListener('DOMContentLoaded', () => {
        KelmoraAudio.prototype.request = () => { throw new Error('audio went away'); };
      });
    },
    warns: /audio: playMusic failed/,
  },
  {
    name: 'with no AudioContext to be had the game runs silent',
    setup: () => {
      const refuse = class { constructor() { throw new Error('no audio device'); } };
      window.AudioContext = refuse;
      window.webkitAudioContext = refuse;
    },
    warns: /audio: none in this browser/,
  },
  {
    name: 'a decodeAudioData that answers only through callbacks plays the music',
    setup: () => {
      const real = AudioContext.prototype.decodeAudioData;
      AudioContext.prototype.decodeAudioData = function (bytes, ok, failed) {
        real.call(this, bytes).then(ok, failed);
        return undefined;
      };
    },
    music: true,
  },
];

for (const c of kBrowsers) {
  test(c.name, async () => {
    const ctx = await env.browser.newContext(kPhone);
    await ctx.addInitScript(c.setup);
    const { page, log } = await openGame(env, kPhone, 'seed=1', ctx);
    try {
      await pressStart(page);
      await page.waitForFunction(() => Module._kelmora_steps() > 30, null, { timeout: 10000 })
        .catch(() => assert.fail('the game did not run'));
      assert.equal((await dump(page)).scene, 'Main_Screen', 'the title is not showing');
      assert.equal(await page.isVisible('#start-problem'), false, 'the page shows a problem');
      if (c.warns) assert.ok(log.lines.some((l) => c.warns.test(l)), `nothing logged like ${c.warns}`);
      if (c.music) {
        await page.waitForFunction(() => Module.kelmoraAudio.state().music.playing, null, { timeout: 5000 })
          .catch(() => assert.fail('the title music does not play'));
      }
      assert.deepEqual(log.errors, [], 'the page logged errors');
    } finally {
      await ctx.close();
    }
  });
}

test('without WebGL the start screen says the game needs it', async () => {
  const ctx = await env.browser.newContext(kPhone);
  await ctx.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return /webgl/.test(type) ? null : real.call(this, type, ...rest);
    };
  });
  const page = await ctx.newPage();
  try {
    await page.goto(env.site.url);
    await page.waitForSelector('#start-problem', { state: 'visible', timeout: 30000 });
    assert.match(await page.textContent('#start-problem'), /needs WebGL/);
    await page.waitForTimeout(300);
    assert.equal(await page.isVisible('#start'), true, 'the game took over the page with nothing to draw on');
    assert.notEqual(await page.evaluate(() => window.kelmoraReady), true, 'the game started with nothing to draw on');
  } finally {
    await ctx.close();
  }
});

// Start addresses: each starts on the title, and what was wrong is logged.
const kAddresses = [
  ['scene=No_Such_Screen', /no screen named 'No_Such_Screen'/],
  ['seed=1e300', /seed .* is not a whole number/],
  ['seed=Infinity', /seed .* is not a whole number/],
  ['seed=-3', /seed .* is not a whole number/],
  ['seed=2.5', /seed .* is not a whole number/],
];
for (const [query, said] of kAddresses) {
  test(`?${query} starts on the title and says what was wrong`, async () => {
    const { ctx, page, log } = await openGame(env, kPhone, query);
    try {
      await pressStart(page);
      await page.waitForFunction(() => Module._kelmora_steps() > 30, null, { timeout: 10000 })
        .catch(() => assert.fail('the game did not run'));
      assert.equal((await dump(page)).scene, 'Main_Screen', 'the game did not start on the title');
      assert.ok(log.lines.some((l) => said.test(l)), `nothing logged like ${said}`);
      assert.deepEqual(log.errors, [], 'the page logged errors');
    } finally {
      await ctx.close();
    }
  });
}

test('a page hidden before the game starts starts it in the background, silent', async () => {
  const ctx = await env.browser.newContext(kPhone);
  // The player switched away while the page was loading.
  await ctx.addInitScript(() => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
  });
  const { page, log } = await openGame(env, kPhone, 'seed=1', ctx);
  try {
    await page.waitForFunction(() => document.getElementById('start').hidden, null, { timeout: 5000 });
    await page.waitForTimeout(300);
    assert.equal(await page.evaluate(() => Module._kelmora_frames_running()), 0, 'the game runs in a hidden page');
    const sound = await audioState(page);
    assert.notEqual(sound.context, 'running', 'a hidden page plays sound');
    await setVisibility(page, 'visible');
    await pressStart(page);
    await page.waitForFunction(() => Module.kelmoraAudio.state().music.playing && Module._kelmora_steps() > 10, null,
                               { timeout: 5000 }).catch(() => assert.fail('shown again, the game did not go on'));
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});
