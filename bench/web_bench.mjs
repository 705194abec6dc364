// The browser build's figures, in one run (scripts/web-bench.sh):
//   - download size of the page, the code and the asset pack, raw and gzip;
//   - time from navigation to the first frame of the title in headless
//     Chromium (the start button tapped as soon as it can be);
//   - the busiest moment of the face surgery (the playthrough 1.3 s after
//     its first celebration burst) drawn with WebGL on SwiftShader, against
//     the same moment drawn by the native software renderer.
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchBrowser, repoRoot, serveSite, siteDir } from '../tests/web/browser.mjs';

const playthroughs = process.env.KELMORA_PLAYTHROUGHS || path.join(repoRoot, 'build/playthroughs');
const busyBench = process.env.KELMORA_BUSY_BENCH || path.join(repoRoot, 'build/bench/busy_frame_bench');
const kib = (n) => `${(n / 1024).toFixed(1)} KiB`;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function sizes() {
  const groups = { code: ['kelmora.js', 'kelmora.wasm'], pack: ['kelmora.data'] };
  const files = [];
  const walk = (dir) => {
    for (const f of readdirSync(dir)) {
      const p = path.join(dir, f);
      if (statSync(p).isDirectory()) walk(p);
      else files.push(path.relative(siteDir, p));
    }
  };
  walk(siteDir);
  const total = { code: [0, 0], pack: [0, 0], page: [0, 0] };
  for (const f of files) {
    const bytes = readFileSync(path.join(siteDir, f));
    const group = Object.keys(groups).find((g) => groups[g].includes(f)) || 'page';
    total[group][0] += bytes.length;
    total[group][1] += gzipSync(bytes, { level: 9 }).length;
  }
  console.log('download size (raw / gzip -9):');
  for (const [g, [raw, gz]] of Object.entries(total)) console.log(`  ${g.padEnd(5)} ${kib(raw).padStart(11)} / ${kib(gz)}`);
  const codePack = total.code[1] + total.pack[1];
  console.log(`  code + pack gzip: ${(codePack / 1048576).toFixed(2)} MiB (bar: at most 4 MiB)`);
}

async function firstTitleFrame(browser, site, runs = 5) {
  const ready = [], first = [];
  for (let i = 0; i < runs; ++i) {
    const ctx = await browser.newContext({ viewport: { width: 768, height: 1024 } });
    const page = await ctx.newPage();
    await page.goto(site.url + '?windowed');
    await page.waitForFunction(() => window.kelmoraReady === true, null, { polling: 'raf', timeout: 30000 });
    ready.push(await page.evaluate(() => performance.now()));
    await page.click('#play');
    await page.waitForFunction(() => performance.getEntriesByName('kelmora-first-frame').length > 0, null,
                               { polling: 'raf', timeout: 30000 });
    first.push(await page.evaluate(() => performance.getEntriesByName('kelmora-first-frame')[0].startTime));
    await ctx.close();
  }
  console.log(`navigation to the start button ready: median ${median(ready).toFixed(0)} ms of ${runs} cold loads`);
  console.log(`navigation to the first title frame:   median ${median(first).toFixed(0)} ms ` +
              `(runs: ${first.map((x) => x.toFixed(0)).join(', ')}; bar: at most 2000 ms)`);
}

async function busiestFrame(browser, site) {
  const face = readFileSync(path.join(playthroughs, 'face.script'), 'utf8').split('\n');
  // Up to 2.5 s after the syringe's tap: its burst (at 1.2 s) is 1.3 s old.
  const end = face.findIndex((l, i) => i > 0 && l.startsWith('wait 2.5'));
  const script = face.slice(0, end + 1).join('\n') + '\n';
  const frames = 200;
  const ctx = await browser.newContext({ viewport: { width: 768, height: 1024 } });
  const page = await ctx.newPage();
  await page.goto(site.url + '?windowed');
  await page.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
  const web = await page.evaluate(([s, n]) => Module.ccall('kelmora_bench_frames', 'number',
    ['string', 'string', 'number'], [s, 'Face_SurgeryView', n]), [script, frames]);
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  await ctx.close();
  const tmp = path.join(repoRoot, 'build', 'busiest-face.script');
  (await import('node:fs')).writeFileSync(tmp, script);
  const native = execFileSync(busyBench, [tmp, 'Face_SurgeryView', String(frames)], { encoding: 'utf8' }).trim();
  console.log(`busiest face moment, ${frames} frames each, one run:`);
  console.log(`  browser, WebGL on SwiftShader (${size.join(' x ')}): ${web.toFixed(3)} ms per frame`);
  console.log(`  native software renderer (768 x 1024):        ${native}`);
}

sizes();
const site = await serveSite();
const browser = await launchBrowser();
try {
  await firstTitleFrame(browser, site);
  await busiestFrame(browser, site);
} finally {
  await browser.close();
  await site.close();
}
