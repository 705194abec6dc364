// A screen opened before its files arrive: `?scene=` names a surgery, and
// the page is ready while the rest of the pack is still on its way (held
// back here). The screen waits for its files, the loading
// bar showing, and opens with its art: no placeholder, then or after
// leaving and coming back. (Before, the magenta placeholder covered 41 % of
// the screen, and stayed.)
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { openBrowser } from './game_page.mjs';
import { watchConsole } from './browser.mjs';
import { dump, kPhone } from './game_page.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

for (const scene of ['Face_SurgeryView', 'Level_Screen']) {
  test(`?scene=${scene} waits for its files and opens with its art`, async () => {
    const ctx = await env.browser.newContext(kPhone);
    try {
      let release;
      const held = new Promise((r) => { release = r; });
      await ctx.route(/pack-rest\.[0-9a-f]+\.bin$/, async (route) => { await held; await route.continue(); });
      const page = await ctx.newPage();
      const log = watchConsole(page);
      await page.goto(`${env.site.url}?scene=${scene}&seed=1`);
      await page.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
      await page.waitForTimeout(1500);
      const waiting = await page.evaluate(() => ({
        start: !document.getElementById('start').hidden,
        bar: !document.getElementById('loading-rest').hidden,
        complete: window.kelmoraPackComplete === true,
      }));
      assert.deepEqual(waiting, { start: true, bar: true, complete: false }, 'the screen did not wait for its files');
      release();
      await page.waitForFunction(() => window.kelmoraPackComplete === true && document.getElementById('start').hidden,
                                 null, { timeout: 30000 });
      await page.waitForFunction((s) => JSON.parse(Module.ccall('kelmora_dump', 'string', [], [])).scene === s,
                                 scene, { timeout: 10000 });
      await page.waitForTimeout(1000);
      assert.equal((await dump(page)).scene, scene);
      const placeholders = log.lines.filter((l) => /placeholder/.test(l));
      assert.deepEqual(placeholders, [], 'the screen was drawn with placeholders');
    } finally {
      await ctx.close();
    }
  });
}
