// The browser build's figures, each beside a baseline build's from the same
// run (scripts/web-bench.sh builds both):
//   - the site's size, raw, gzip and brotli;
//   - a cold visit in headless Chromium from a server that sends no caching
//     header and from one that sends only Last-Modified (brotli bodies):
//     bytes over the network before Play can be pressed, before the first
//     title frame (the answers to requests made before that moment) and for
//     the whole visit (until the offline copy is kept),
//     and the time from the tap to the first title frame;
//   - the wait for Play on a slow phone network (1.6 Mbps, 150 ms);
//   - the face surgery's busiest frame (the most particles alive) drawn with
//     WebGL on SwiftShader, against the native software renderer;
//   - the test build's heap after all three surgery playthroughs.
// KELMORA_WEB_SITE / KELMORA_WEB_SHIPPED_SITE: this build's sites;
// KELMORA_BASELINE_SITE: the baseline's site (its page carries the test
// hooks the busy-frame figure uses).
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, gzipSync } from 'node:zlib';
import { launchBrowser, repoRoot, serveSite, shippedSiteDir, siteBytes, siteDir, siteFiles, workerFiles } from '../tests/web/browser.mjs';

const baselineDir = process.env.KELMORA_BASELINE_SITE;
if (!baselineDir) throw new Error('KELMORA_BASELINE_SITE: the baseline build\'s site folder');
const playthroughs = process.env.KELMORA_PLAYTHROUGHS || path.join(repoRoot, 'build/playthroughs');
const busyBench = process.env.KELMORA_BUSY_BENCH || path.join(repoRoot, 'build/bench/busy_frame_bench');
const runs = Number(process.env.KELMORA_BENCH_RUNS || 5);
const builds = [['baseline', baselineDir], ['this build', shippedSiteDir]];
const mib = (n) => `${(n / 1048576).toFixed(2)} MiB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const row = (label, values) => console.log(`  ${label.padEnd(44)} ${values.map((v) => String(v).padStart(12)).join(' ')}`);

// The site's size as the bench's server sends it: each file once, brotli.
const sentSize = (dir) => siteFiles(dir).reduce((n, f) => n + brotliCompressSync(readFileSync(path.join(dir, f))).length, 0);

function sizes() {
  console.log('site size (raw / gzip -9 / brotli):');
  for (const [name, dir] of builds) {
    let raw = 0, gz = 0, br = 0;
    for (const f of siteFiles(dir)) {
      const bytes = readFileSync(path.join(dir, f));
      raw += bytes.length;
      gz += gzipSync(bytes, { level: 9 }).length;
      br += brotliCompressSync(bytes).length;
    }
    console.log(`  ${name.padEnd(12)} ${mib(raw)} / ${mib(gz)} / ${mib(br)}`);
  }
}

// One cold visit: a fresh browser profile, Play tapped as soon as it can be.
async function coldVisit(browser, dir, caching, network = null) {
  const site = await serveSite(dir, { caching, compress: true });
  const ctx = await browser.newContext({ viewport: { width: 390, height: 844 } });
  try {
    const page = await ctx.newPage();
    if (network) {
      const cdp = await ctx.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, ...network });
    }
    // When Play became pressable and when it was tapped, in the page's time:
    // the tap when the browser took it in, not when the page got round to
    // it, so work that holds the page up counts.
    await page.addInitScript(() => {
      window.addEventListener('click', (e) => {
        if (e.target && e.target.id === 'play') window.kelmoraTapAt = e.timeStamp;
      }, true);
      new MutationObserver((changes, observer) => {
        const play = document.getElementById('play');
        if (play && !play.disabled) { window.kelmoraPlayAt = performance.now(); observer.disconnect(); }
      }).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['disabled'] });
    });
    await page.goto(site.url);
    await page.waitForFunction(() => window.kelmoraReady === true, null, { polling: 'raf', timeout: 120000 });
    // A build with a page button of its own waits for its tap; a build whose
    // title takes the first tap starts by itself (its "Play" is that moment).
    if (await page.$('#play')) await page.click('#play');
    await page.waitForFunction(() => performance.getEntriesByName('kelmora-first-frame').length > 0, null,
                               { polling: 'raf', timeout: 120000 });
    // The page's moments on the server's clock (both count from the epoch).
    const t = await page.evaluate(() => ({
      origin: performance.timeOrigin,
      play: window.kelmoraPlayAt ?? performance.getEntriesByName('kelmora-ready')[0]?.startTime,
      tap: window.kelmoraTapAt ?? performance.getEntriesByName('kelmora-ready')[0]?.startTime,
      frame: performance.getEntriesByName('kelmora-first-frame')[0].startTime }));
    const atPlay = site.bytesBefore(t.origin + t.play);
    const atFirstFrame = site.bytesBefore(t.origin + t.frame);
    const tapToFrame = t.frame - t.tap;
    const playAt = t.play;
    // The whole visit: until the worker has kept every file and nothing more comes.
    const files = workerFiles(dir).length;
    const end = Date.now() + 60000;
    for (;;) {
      const kept = await page.evaluate(async () => {
        const names = (await caches.keys()).filter((n) => n.startsWith('kelmora-'));
        return names.length ? (await (await caches.open(names[0])).keys()).length : 0;
      });
      if (kept >= files || Date.now() > end) break;
      await page.waitForTimeout(100);
    }
    let last = -1;
    while (site.bytes !== last) { last = site.bytes; await page.waitForTimeout(500); }
    return { atPlay, atFirstFrame, whole: site.bytes, tapToFrame, playAt };
  } finally {
    await ctx.close();
    await site.close();
  }
}

// Each bar beside both builds' medians, judged on this build's worst run
// for bytes (a bar that holds only on a lucky visit does not hold) and on
// the medians for time; every run is listed under it.
const verdicts = [];
function barRow(label, base, ours, limit, worst, show) {
  const held = worst <= limit;
  verdicts.push(held);
  row(label, [show(median(base)), show(median(ours)), `<= ${show(limit)}`, held ? 'held' : 'MISSED']);
  console.log(`    runs: baseline ${base.map(show).join(', ')}; this build ${ours.map(show).join(', ')}`);
}

async function visits(browser) {
  const mib3 = (n) => `${(n / 1048576).toFixed(3)} MiB`;
  const ms = (t) => t.toFixed(0);
  for (const caching of ['none', 'last-modified']) {
    console.log(`cold visit, server caching: ${caching} (brotli), median of ${runs}:`);
    row('', builds.map(([name]) => name).concat(['bar', '']));
    const runsOf = [];
    for (const [, dir] of builds) {
      const r = [];
      for (let i = 0; i < runs; ++i) r.push(await coldVisit(browser, dir, caching));
      runsOf.push(r);
    }
    const of = (b, key) => runsOf[b].map((x) => x[key]);
    const [, oursDir] = builds[1];
    const [baseDir] = [builds[0][1]];
    const limit = 0.9 * 1048576;
    barRow('network bytes before Play can be pressed', of(0, 'atPlay'), of(1, 'atPlay'), limit,
           Math.max(...of(1, 'atPlay')), mib3);
    barRow('network bytes before the first title frame', of(0, 'atFirstFrame'), of(1, 'atFirstFrame'), limit,
           Math.max(...of(1, 'atFirstFrame')), mib3);
    barRow('network bytes, the whole cold visit', of(0, 'whole'), of(1, 'whole'), sentSize(oursDir),
           Math.max(...of(1, 'whole')), mib3);
    row('  (the site once, each file brotli as sent)', [mib3(sentSize(baseDir)), mib3(sentSize(oursDir)), '', '']);
    row('  (the site\'s raw size)', [mib3(siteBytes(baseDir)), mib3(siteBytes(oursDir)), '', '']);
    barRow('tap to the first title frame (ms)', of(0, 'tapToFrame'), of(1, 'tapToFrame'),
           median(of(0, 'tapToFrame')) / 2, median(of(1, 'tapToFrame')), ms);
  }
}

async function slowNetwork(browser) {
  const network = { latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
  console.log('slow phone network (1.6 Mbps down, 150 ms), server caching: none, one visit each:');
  const times = [];
  for (const [, dir] of builds) times.push((await coldVisit(browser, dir, 'none', network)).playAt);
  row('navigation to Play ready (ms)', times.map((t) => t.toFixed(0)));
}

// The face playthrough up to its busiest frame, as a runner script: the
// waits before it, and the part of the last one that leads to it.
function scriptToFrame(lines, frame) {
  const out = [];
  let at = 0;
  for (const line of lines) {
    const [cmd, arg] = line.trim().split(/\s+/);
    const frames = cmd === 'wait' ? Math.round(Number(arg) * 60) : cmd === 'frames' ? Number(arg) : 0;
    if (at + frames >= frame) { out.push(`frames ${frame - at}`); break; }
    out.push(line);
    at += frames;
  }
  return out.join('\n') + '\n';
}

async function busiestFrame(browser) {
  const face = readFileSync(path.join(playthroughs, 'face.script'), 'utf8').split('\n').filter((l) => l.trim());
  const frames = 200;
  const test = await serveSite(siteDir);
  const ctx = await browser.newContext({ viewport: { width: 768, height: 1024 } });
  let script, busiest, alive;
  try {
    const page = await ctx.newPage();
    await page.goto(test.url + '?windowed&hold');
    await page.waitForFunction(() => window.kelmoraReady === true && window.kelmoraPackComplete === true, null,
                               { timeout: 60000 });
    const counts = JSON.parse(await page.evaluate((s) => Module.ccall('kelmora_particle_counts', 'string',
      ['string', 'string'], [s, 'Face_SurgeryView']), face.join('\n') + '\n'));
    alive = Math.max(...counts);
    busiest = counts.indexOf(alive) + 1;  // displayed frames played to reach it
    script = scriptToFrame(face, busiest);
    const check = JSON.parse(await page.evaluate((s) => Module.ccall('kelmora_particle_counts', 'string',
      ['string', 'string'], [s, 'Face_SurgeryView']), script));
    if (check[check.length - 1] !== alive) throw new Error(`the cut script ends on ${check[check.length - 1]} particles, not ${alive}`);
  } finally {
    await ctx.close();
    await test.close();
  }
  // Rounds that alternate the builds, so a busy moment of the machine
  // falls on both; the median of each.
  const rounds = 3;
  const web = [[], []];
  for (let round = 0; round < rounds; ++round) for (const [b, dir] of [baselineDir, siteDir].entries()) {
    const site = await serveSite(dir);
    const ctx = await browser.newContext({ viewport: { width: 768, height: 1024 } });
    try {
      const page = await ctx.newPage();
      await page.goto(site.url + '?windowed&hold');
      // The baseline preloads its whole pack; this build says when its pack is in.
      await page.waitForFunction(() => window.kelmoraReady === true &&
        (!document.getElementById('kelmora-site') || window.kelmoraPackComplete === true), null, { timeout: 60000 });
      web[b].push(await page.evaluate(([s, n]) => Module.ccall('kelmora_bench_frames', 'number',
        ['string', 'string', 'number'], [s, 'Face_SurgeryView', n]), [script, frames]));
    } finally {
      await ctx.close();
      await site.close();
    }
  }
  const tmp = path.join(path.dirname(playthroughs), 'busiest-face.script');
  writeFileSync(tmp, script);
  const natives = [];
  for (let round = 0; round < rounds; ++round)
    natives.push(execFileSync(busyBench, [tmp, 'Face_SurgeryView', String(frames)], { encoding: 'utf8' }).trim());
  const nativeMs = median(natives.map((n) => Number(n.split(' ')[0])));
  const native = natives.find((n) => Number(n.split(' ')[0]) === nativeMs);
  for (const b of [0, 1]) web[b] = median(web[b]);
  console.log(`face surgery's busiest frame: frame ${busiest} of the playthrough, ${alive} particles alive; ` +
              `${frames} frames each, 768 x 1024, median of ${rounds} rounds:`);
  row('browser, WebGL on SwiftShader, baseline', [`${web[0].toFixed(3)} ms`, `${(web[0] / nativeMs).toFixed(1)}x native`]);
  row('browser, WebGL on SwiftShader, this build', [`${web[1].toFixed(3)} ms`, `${(web[1] / nativeMs).toFixed(1)}x native`]);
  row('native software renderer', [native]);
}

async function heap(browser) {
  const site = await serveSite(siteDir);
  const ctx = await browser.newContext({ viewport: { width: 768, height: 1024 } });
  try {
    const page = await ctx.newPage();
    await page.goto(site.url + '?windowed&hold');
    await page.waitForFunction(() => window.kelmoraReady === true && window.kelmoraPackComplete === true, null,
                               { timeout: 60000 });
    for (const [name, scene] of [['face', 'Face_SurgeryView'], ['eye', 'Eye_SurgeryView'], ['lips', 'Lips_SurgeryView']]) {
      const script = readFileSync(path.join(playthroughs, `${name}.script`), 'utf8');
      await page.evaluate(([s, sc]) => Module.ccall('kelmora_run_script', 'string', ['string', 'number', 'string'], [s, 1, sc]),
                          [script, scene]);
    }
    const [size, top] = await page.evaluate(() => [Module._kelmora_heap_bytes(), Module._kelmora_heap_top()]);
    console.log(`heap after the three surgery playthroughs: ${mib(size)} reserved, top of allocations ${mib(top)}`);
  } finally {
    await ctx.close();
    await site.close();
  }
}

sizes();
const browser = await launchBrowser();
try {
  await visits(browser);
  await slowNetwork(browser);
  await busiestFrame(browser);
  await heap(browser);
  console.log(`bars: ${verdicts.filter((v) => v).length} held, ${verdicts.filter((v) => !v).length} missed`);
} finally {
  await browser.close();
}
