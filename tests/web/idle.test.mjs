// A still screen in the browser asks for no drawing: once the selection
// screen's icons have settled, no animation frame runs and WebGL draws
// nothing, while the game's steps (and so its timers) go on at 60 a second;
// a tap brings the drawing back at once.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { designToPage, kPhone, openBrowser, openGame, pressStart } from './game_page.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Counts animation-frame callbacks and WebGL draw calls from page load on.
function countDrawing() {
  window.kelmoraDrawing = { frames: 0, draws: 0 };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (cb) => raf((t) => { window.kelmoraDrawing.frames++; cb(t); });
  for (const proto of [WebGLRenderingContext.prototype]) {
    for (const name of ['drawArrays', 'drawElements']) {
      const real = proto[name];
      proto[name] = function (...args) { window.kelmoraDrawing.draws++; return real.apply(this, args); };
    }
  }
}

test('the settled selection screen draws nothing for 5 s while its steps go on; a tap draws again', async () => {
  const ctx = await env.browser.newContext(kPhone);
  await ctx.addInitScript(countDrawing);
  const { page } = await openGame(env, kPhone, 'seed=1&scene=Level_Screen', ctx);
  try {
    await pressStart(page);
    // The icons bounce in for a second; give them two.
    await page.waitForFunction(() => Module._kelmora_steps() > 120, null, { timeout: 10000 });
    const before = await page.evaluate(() => ({ ...window.kelmoraDrawing, steps: Module._kelmora_steps() }));
    assert.ok(before.draws > 0, 'the screen was never drawn');
    await pause(5000);
    const still = await page.evaluate(() => ({ ...window.kelmoraDrawing, steps: Module._kelmora_steps() }));
    assert.equal(still.draws - before.draws, 0, 'WebGL drew while the screen stood still');
    assert.ok(still.frames - before.frames <= 1, `${still.frames - before.frames} animation frames ran while still`);
    const steps = still.steps - before.steps;
    assert.ok(steps > 5 * 60 * 0.8 && steps < 5 * 60 * 1.2, `${steps} steps in 5 s: the game's time did not go on`);

    // A touch on the face icon makes the screen move: drawing comes back.
    // The icon sits at (570, 700) of the selection layer, squeezed to 0.8 about
    // its centre, and answers where it is drawn.
    const p = await designToPage(page, 384 + (570 - 384) * 0.8, 512 + (700 - 512) * 0.8);
    await page.touchscreen.tap(p.x, p.y);
    await page.waitForFunction((n) => window.kelmoraDrawing.draws > n, still.draws, { timeout: 3000 });
  } finally {
    await ctx.close();
  }
});
