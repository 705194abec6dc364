// The site's files cross the network once per version, and a new version
// arrives whole: behind a server that sends no caching header at all, and
// behind one that sends only Last-Modified (python's http.server, which lets
// the browser keep old copies).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, repoRoot, serveSite, siteBytes, siteDir, siteFiles, workerFiles } from './browser.mjs';
import { dump, kPhone, pressStart, step } from './game_page.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => browser && browser.close());

const packDir = process.env.KELMORA_PACK_DIR || path.join(repoRoot, 'build/pack');
const webBuild = path.dirname(siteDir);

// Opens the site and waits until the game can start, its whole pack is in
// and the offline worker has taken the page. `play`: the player taps Play as
// soon as it can be pressed and the game's sound begins (the browser fetches
// a page's icon again then).
async function visit(page, url, { play = false } = {}) {
  await page.goto(url);
  if (play) {
    await page.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
    await pressStart(page);
    await page.waitForFunction(() => Module.kelmoraAudio.state().music.playing, null, { timeout: 30000 });
  }
  await page.waitForFunction(() => window.kelmoraReady === true && window.kelmoraPackComplete === true, null,
                             { timeout: 30000 });
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
  });
}

// Asks the page until `check` (which may be async) gives true.
async function waitInPage(page, check, arg, what, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  while (!(await page.evaluate(check, arg))) {
    if (Date.now() > end) throw new Error(`timed out waiting: ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const keptFiles = (page) => page.evaluate(async () => {
  const names = (await caches.keys()).filter((n) => n.startsWith('kelmora-'));
  const files = {};
  for (const n of names) files[n] = (await (await caches.open(n)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
  return files;
});
const pageScript = (page) => page.evaluate(() => document.querySelector('script[src^="page."]').getAttribute('src'));

// The tab's icon as the page shows it: the bytes of its data: URL.
const shownIcon = async (page) => {
  const href = await page.evaluate(() => document.querySelector('link[rel="icon"]').href);
  const prefix = 'data:image/png;base64,';
  return href.startsWith(prefix) ? Buffer.from(href.slice(prefix.length), 'base64') : href;
};

// Opened as it is, and with an option in its address.
for (const [caching, query] of [['none', ''], ['none', '?seed=1'], ['last-modified', ''], ['last-modified', '?seed=1']]) {
  test(`a cold visit to /${query} (server caching: ${caching}) fetches each file once and keeps the whole site`, async () => {
    const site = await serveSite(siteDir, { caching });
    const ctx = await browser.newContext(kPhone);
    try {
      const page = await ctx.newPage();
      await visit(page, site.url + query, { play: true });
      const expected = workerFiles(siteDir);
      await waitInPage(page, async (n) => {
        const names = (await caches.keys()).filter((c) => c.startsWith('kelmora-'));
        return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= n;
      }, expected.length, 'the offline cache to fill');
      const times = {};
      for (const p of site.served) times[p] = (times[p] || 0) + 1;
      const twice = Object.entries(times).filter(([, n]) => n > 1).map(([p, n]) => `${p} x${n}`);
      assert.deepEqual(twice, [], 'files crossed the network more than once');
      assert.ok(site.bytes <= siteBytes(siteDir), `the visit took ${site.bytes} bytes; the site is ${siteBytes(siteDir)}`);
      const kept = Object.values(await keptFiles(page))[0];
      for (const f of expected) assert.ok(kept.includes(f), `the offline cache lacks ${f}`);
      const icon = siteFiles(siteDir).find((f) => /^icons\/icon-192\.[0-9a-f]+\.png$/.test(f));
      assert.deepEqual(await shownIcon(page), readFileSync(path.join(siteDir, icon)), 'the tab does not show the site\'s icon');
    } finally {
      await ctx.close();
      await site.close();
    }
  });
}

test('behind a Last-Modified server a new version comes with one reload, whole, and plays offline', async () => {
  const work = mkdtempSync(path.join(os.tmpdir(), 'kelmora-update-'));
  const served = path.join(work, 'served');
  cpSync(siteDir, served, { recursive: true });
  const site = await serveSite(served, { caching: 'last-modified' });
  const ctx = await browser.newContext(kPhone);
  try {
    const page = await ctx.newPage();
    await visit(page, site.url + '?seed=1&frames=manual');
    const scriptA = await pageScript(page);

    // Version B: the same game with a changed page script, deployed over A
    // a little later (Last-Modified counts whole seconds).
    const pageB = path.join(work, 'page');
    cpSync(path.join(repoRoot, 'src/platform/web/page'), pageB, { recursive: true });
    writeFileSync(path.join(pageB, 'page.js'), readFileSync(path.join(pageB, 'page.js'), 'utf8') + '// version B\n');
    const siteB = path.join(work, 'site-b');
    execFileSync('python3', [path.join(repoRoot, 'src/platform/web/make_site.py'), '--page', pageB,
      '--code', path.join(webBuild, 'web-code-test'), '--pack', packDir, '--art', path.join(repoRoot, 'assets/art'),
      '--title-files', path.join(repoRoot, 'src/platform/web/title_files.txt'), '--out', siteB, '--test-build']);
    rmSync(served, { recursive: true });
    cpSync(siteB, served, { recursive: true });
    const later = new Date(Date.now() + 5000);
    for (const f of siteFiles(served)) utimesSync(path.join(served, f), later, later);
    const scriptB = readFileSync(path.join(siteB, 'index.html'), 'utf8').match(/src="(page\.[0-9a-f]+\.js)"/)[1];
    assert.notEqual(scriptB, scriptA, 'version B has the same page script');

    await page.reload();
    await page.waitForFunction(() => window.kelmoraReady === true && window.kelmoraPackComplete === true, null,
                               { timeout: 30000 });
    assert.equal(await pageScript(page), scriptB, 'one reload after the deploy still ran the old version');

    // The worker of B takes over with B's files only.
    const filesB = workerFiles(siteB);
    const cacheB = readFileSync(path.join(siteB, 'sw.js'), 'utf8').match(/'(kelmora-[0-9a-f]+)'/)[1];
    await waitInPage(page, async ([name, n]) => {
      const names = (await caches.keys()).filter((c) => c.startsWith('kelmora-'));
      return names.length === 1 && names[0] === name && (await (await caches.open(name)).keys()).length === n;
    }, [cacheB, filesB.length], 'the new version\'s cache to replace the old');
    const kept = await keptFiles(page);
    assert.deepEqual(Object.values(kept)[0], filesB, 'the new cache does not hold exactly the new version');
    const cachedPage = await page.evaluate(async () => {
      const names = (await caches.keys()).filter((c) => c.startsWith('kelmora-'));
      return (await (await caches.open(names[0])).match('index.html')).text();
    });
    assert.equal(cachedPage, readFileSync(path.join(siteB, 'index.html'), 'utf8'), 'the kept page is not version B\'s');

    // Offline: B starts and plays.
    await site.close();
    await ctx.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.kelmoraReady === true && window.kelmoraPackComplete === true, null,
                               { timeout: 30000 });
    assert.equal(await pageScript(page), scriptB, 'offline, the old version ran');
    await pressStart(page);
    await step(page, 60);
    assert.equal((await dump(page)).scene, 'Main_Screen', 'offline, the new version did not start on the title');
  } finally {
    await ctx.close();
    await site.close();
    rmSync(work, { recursive: true, force: true });
  }
});
