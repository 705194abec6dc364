// The site as shipped: none of the test build's hooks, a strict content
// policy that nothing breaks, a quiet console, an installable manifest, and
// a word when the page is not secure enough for offline play.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, serveSite, shippedSiteDir, watchConsole } from './browser.mjs';
import { kPhone, pressStart } from './game_page.mjs';
import { measureScreens } from './screens.mjs';

let site, browser;
before(async () => {
  site = await serveSite(shippedSiteDir);
  browser = await launchBrowser();
});
after(async () => {
  if (browser) await browser.close();
  if (site) await site.close();
});

async function openShipped(ctx, query = '') {
  const page = await ctx.newPage();
  const log = watchConsole(page);
  await page.addInitScript(() => {
    window.kelmoraViolations = [];
    document.addEventListener('securitypolicyviolation', (e) => window.kelmoraViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
  });
  await page.goto(site.url + query);
  await page.waitForFunction(() => window.kelmoraReady === true && window.kelmoraPackComplete === true, null,
                             { timeout: 30000 });
  return { page, log };
}

test('the shipped page exports no test hook, and ?frames=manual does not freeze it', async () => {
  const ctx = await browser.newContext(kPhone);
  try {
    const { page } = await openShipped(ctx, '?seed=1&frames=manual');
    const hooks = await page.evaluate(() => ['Module', '_kelmora_run_script', '_kelmora_bench_frames', '_kelmora_dump',
      '_kelmora_step', '_kelmora_steps', '_kelmora_frames_running', '_kelmora_gl_objects']
      .filter((name) => typeof window[name] !== 'undefined'));
    assert.deepEqual(hooks, [], 'the shipped page exports test hooks');
    await pressStart(page);
    // The title animates: on its own clock, two moments a second apart differ.
    await page.waitForFunction(() => performance.getEntriesByName('kelmora-first-frame').length > 0, null,
                               { timeout: 10000 });
    await page.waitForTimeout(2500);
    const a = await page.locator('#canvas').screenshot();
    await page.waitForTimeout(1500);
    const b = await page.locator('#canvas').screenshot();
    const d = await measureScreens(page, a, b);
    assert.ok(d.worstBlock > 0, 'the title did not move: the game is frozen');
  } finally {
    await ctx.close();
  }
});

// The compiler's runtime (Module, FS, the heap views: 1,478 own properties
// of the window before) lives in the module the page imports; the window
// has only what a page of the same origin has, and the page's few flags.
test('the shipped page puts nothing on the window but its own few flags', async () => {
  const ctx = await browser.newContext(kPhone);
  try {
    const blank = await ctx.newPage();
    await blank.goto(site.url + 'sw.js');  // a document of the same origin with nothing of the game
    const baseline = new Set(await blank.evaluate(() => Object.getOwnPropertyNames(window)));
    const { page } = await openShipped(ctx, '?windowed');
    await pressStart(page);
    await page.waitForFunction(() => performance.getEntriesByName('kelmora-first-frame').length > 0, null,
                               { timeout: 10000 });
    const extra = (await page.evaluate(() => Object.getOwnPropertyNames(window))).filter((n) => !baseline.has(n));
    console.log(`# figures: the shipped page's window has ${extra.length} properties of its own: ${extra.join(', ')}`);
    // kelmoraViolations is this file's own watch on the content policy.
    const allowed = new Set(['kelmoraReady', 'kelmoraPackComplete', 'kelmoraSafeArea', 'kelmoraViolations']);
    assert.deepEqual(extra.filter((n) => !allowed.has(n)), [], 'the page put more on its window');
  } finally {
    await ctx.close();
  }
});

test('under the strict content policy the game plays with no violation and a quiet console', async () => {
  const html = readFileSync(path.join(shippedSiteDir, 'index.html'), 'utf8');
  assert.match(html, /http-equiv="Content-Security-Policy" content="default-src 'self'; script-src 'self' 'wasm-unsafe-eval';/);
  const ctx = await browser.newContext(kPhone);
  try {
    const { page, log } = await openShipped(ctx, '?windowed');
    await pressStart(page);
    await page.waitForFunction(() => performance.getEntriesByName('kelmora-first-frame').length > 0, null,
                               { timeout: 10000 });
    await page.waitForTimeout(4000);  // the title's input lock
    const before = log.lines.length;
    // Strokes across the title's empty sky, as a finger.
    const cdp = await ctx.newCDPSession(page);
    const box = await page.locator('#canvas').boundingBox();
    const touch = (type, x) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x: box.x + box.width * x, y: box.y + box.height * 0.12, id: 1 }] });
    for (let i = 0; i < 5; ++i) {
      await touch('touchStart', 0.2);
      for (let k = 1; k <= 6; ++k) await touch('touchMove', 0.2 + k * 0.08);
      await touch('touchEnd', 0.7);
    }
    await page.waitForTimeout(300);
    assert.deepEqual(log.lines.slice(before), [], 'touches wrote to the console');
    assert.deepEqual(await page.evaluate(() => window.kelmoraViolations), [], 'the content policy was violated');
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});

test('the manifest names the app and offers a maskable icon the site serves', async () => {
  const html = readFileSync(path.join(shippedSiteDir, 'index.html'), 'utf8');
  const manifestName = html.match(/rel="manifest" href="([^"]+)"/)[1];
  const manifest = JSON.parse(readFileSync(path.join(shippedSiteDir, manifestName), 'utf8'));
  assert.equal(typeof manifest.id, 'string', 'the manifest has no id');
  const maskable = manifest.icons.find((i) => i.purpose.split(' ').includes('maskable'));
  assert.ok(maskable, 'no maskable icon');
  const ctx = await browser.newContext();
  try {
    const page = await ctx.newPage();
    for (const icon of manifest.icons) {
      const response = await page.request.get(site.url + icon.src);
      assert.equal(response.status(), 200, `${icon.src} is not served`);
      const png = await response.body();
      const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
      assert.equal(`${w}x${h}`, icon.sizes, `${icon.src} is ${w}x${h}, the manifest says ${icon.sizes}`);
    }
  } finally {
    await ctx.close();
  }
});

test('on plain http from a named host the page says offline play and installing need HTTPS', async () => {
  // A name for this machine that is not "localhost": browsers trust only
  // that, 127.0.0.1 and HTTPS with service workers.
  const lan = await launchBrowser([`--host-resolver-rules=MAP kelmora-lan.test 127.0.0.1`]);
  try {
    const ctx = await lan.newContext(kPhone);
    const page = await ctx.newPage();
    const log = watchConsole(page);
    await page.goto(site.url.replace('127.0.0.1', 'kelmora-lan.test'));
    await page.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
    assert.equal(await page.evaluate(() => window.isSecureContext), false, 'the page counts as secure');
    assert.ok(await page.isVisible('#site-note'), 'the page says nothing about HTTPS');
    assert.match(await page.textContent('#site-note'), /HTTPS/);
    const box = await page.locator('#site-note').boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= 390, 'the note does not fit the phone');
    await pressStart(page);
    assert.deepEqual(log.errors, [], 'the page logged errors');
    await ctx.close();
  } finally {
    await lan.close();
  }
});
