// A site caught half uploaded: the new build's index.html and sw.js are up,
// its hashed files not yet (the old build's still are). A returning visitor
// plays the build the worker holds whole; a new one is told the game did not
// load and offered to try again, and trying again once the upload is done
// plays the new build. (Before, both stayed on "Loading…" for ever.)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, repoRoot, serveSite, siteDir, siteFiles } from './browser.mjs';
import { kPhone, pressStart, step, dump } from './game_page.mjs';

let browser, work, served, siteB;
const builds = {};
// A version B of the site: the same game with SCRIPT changed.
function buildB(script) {
  const pageB = path.join(work, `page-${script}`);
  cpSync(path.join(repoRoot, 'src/platform/web/page'), pageB, { recursive: true });
  writeFileSync(path.join(pageB, script), readFileSync(path.join(pageB, script), 'utf8') + '// version B\n');
  const out = path.join(work, `site-b-${script}`);
  execFileSync('python3', [path.join(repoRoot, 'src/platform/web/make_site.py'), '--page', pageB,
    '--code', path.join(path.dirname(siteDir), 'web-code-test'),
    '--pack', process.env.KELMORA_PACK_DIR || path.join(repoRoot, 'build/pack'),
    '--art', path.join(repoRoot, 'assets/art'),
    '--title-files', path.join(repoRoot, 'src/platform/web/title_files.txt'), '--out', out, '--test-build']);
  return out;
}
before(async () => {
  browser = await launchBrowser();
  work = mkdtempSync(path.join(os.tmpdir(), 'kelmora-half-'));
  builds['page.js'] = siteB = buildB('page.js');
  builds['host.js'] = buildB('host.js');
});
after(async () => {
  if (browser) await browser.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

const pageScript = (page) => page.evaluate(() => document.querySelector('script[src^="page."]').getAttribute('src'));
const scriptOf = (dir) => readFileSync(path.join(dir, 'index.html'), 'utf8').match(/src="(page\.[0-9a-f]+\.js)"/)[1];

// Serves A, and makes B half there: its page and worker over A's, none of
// its own hashed files.
function halfDeploy() {
  served = path.join(work, `served-${Date.now()}`);
  cpSync(siteDir, served, { recursive: true });
  return {
    half() {
      for (const f of ['index.html', 'sw.js']) cpSync(path.join(siteB, f), path.join(served, f));
    },
    whole() {
      for (const f of siteFiles(siteB)) cpSync(path.join(siteB, f), path.join(served, f));
    },
  };
}

// What the start screen tells the player, as shown.
const shownProblem = (page) => page.evaluate(() => {
  const shown = (el) => el && !el.hidden && getComputedStyle(el).display !== 'none' &&
                        getComputedStyle(el).visibility === 'visible';
  const texts = ['start-problem', 'no-start'].map((id) => document.getElementById(id)).filter(shown)
    .map((el) => el.textContent);
  const again = [...document.querySelectorAll('#try-again, #no-start a')].filter(shown);
  return { texts, tryAgain: again.length > 0 };
});

test('a returning visitor plays the whole build the worker holds while the new one is half uploaded', async () => {
  siteB = builds['page.js'];
  const deploy = halfDeploy();
  const site = await serveSite(served, { caching: 'last-modified' });
  const ctx = await browser.newContext(kPhone);
  try {
    const page = await ctx.newPage();
    await page.goto(site.url + '?seed=1&frames=manual');
    await page.waitForFunction(() => window.kelmoraReady === true && window.kelmoraPackComplete === true, null,
                               { timeout: 30000 });
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
    });
    const scriptA = await pageScript(page);
    deploy.half();
    for (let visit = 0; visit < 2; ++visit) {
      await page.reload();
      await page.waitForFunction(() => window.kelmoraReady === true && window.kelmoraPackComplete === true, null,
                                 { timeout: 30000 });
      assert.equal(await pageScript(page), scriptA, 'the half-uploaded build was served');
      await pressStart(page);
      await step(page, 60);
      assert.equal((await dump(page)).scene, 'Main_Screen', 'the whole old build did not start');
    }
    // Once the upload is done, one more reload brings the new build.
    deploy.whole();
    await page.reload();
    await page.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
    assert.equal(await pageScript(page), scriptOf(siteB), 'the whole new build was not served');
  } finally {
    await ctx.close();
    await site.close();
  }
});

// The build of the Why changed host.js: the page's own script runs and says
// so at once. One that changed page.js too has no script of its own to run:
// the page's style sheet shows its note after 20 s.
for (const [changed, within] of [['host.js', 5000], ['page.js', 30000]]) {
  test(`a new visitor to a half-uploaded site (${changed} new) is told so, and trying again once it is whole plays`, async () => {
    siteB = builds[changed];
    const deploy = halfDeploy();
    deploy.half();
    const site = await serveSite(served, { caching: 'no-cache' });
    const ctx = await browser.newContext(kPhone);
    try {
      const page = await ctx.newPage();
      const started = Date.now();
      await page.goto(site.url + '?seed=1&frames=manual');
      await page.waitForFunction(() => {
        const shown = (el) => el && !el.hidden && getComputedStyle(el).display !== 'none' &&
                              getComputedStyle(el).visibility === 'visible';
        return shown(document.getElementById('no-start')) || shown(document.getElementById('start-problem'));
      }, null, { timeout: within });
      const said = await shownProblem(page);
      assert.ok(said.texts.some((t) => /did not load/.test(t)), `the page said: ${JSON.stringify(said)}`);
      assert.ok(said.tryAgain, 'the page offers no way to try again');
      console.log(`# figures: a new visitor to a half-uploaded site (${changed} new) is told after ${Date.now() - started} ms`);

      deploy.whole();
      const again = (await page.locator('#try-again').isVisible()) ? '#try-again' : '#no-start a';
      await Promise.all([page.waitForNavigation(), page.click(again)]);
      await page.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
      assert.equal(await pageScript(page), scriptOf(siteB));
      await pressStart(page);
      await step(page, 60);
      assert.equal((await dump(page)).scene, 'Main_Screen');
    } finally {
      await ctx.close();
      await site.close();
    }
  });
}

// One file of the build missing (a failed download): the page's own script
// runs, says what happened and offers to try again; a part of the pack that
// stops arriving is given up rather than waited for.
test('a missing script or a failed part of the pack is said, with a way to try again', async () => {
  const deploy = halfDeploy();
  const host = siteFiles(served).find((f) => /^host\.[0-9a-f]+\.js$/.test(f));
  const title = siteFiles(served).find((f) => /^pack-title\.[0-9a-f]+\.bin$/.test(f));
  const site = await serveSite(served, { caching: 'no-cache' });
  try {
    for (const missing of [host, title]) {
      const ctx = await browser.newContext(kPhone);
      try {
        await ctx.route(new RegExp(missing.replace(/\./g, '\\.') + '$'), (route) => route.fulfill({ status: 404 }));
        const page = await ctx.newPage();
        await page.goto(site.url + '?seed=1&frames=manual');
        await page.waitForFunction(() => !document.getElementById('try-again').hidden, null, { timeout: 10000 });
        const said = await shownProblem(page);
        assert.ok(said.texts.length > 0 && said.tryAgain, `${missing}: ${JSON.stringify(said)}`);
        await ctx.unroute(new RegExp(missing.replace(/\./g, '\\.') + '$'));
        await Promise.all([page.waitForNavigation(), page.click('#try-again')]);
        await page.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
      } finally {
        await ctx.close();
      }
    }
  } finally {
    await site.close();
  }
  void deploy;
});
