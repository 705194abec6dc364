// What every browser test and the web benchmark share: the built site served
// on localhost, and Debian's Chromium driven by playwright-core.
import { execFileSync } from 'node:child_process';
import { createReadStream, existsSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { brotliCompressSync, gzipSync } from 'node:zlib';
import { createServer } from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const repoRoot = path.resolve(here, '../..');
// The tests load the page around the build with the test hooks; the shipped
// site beside it is the same page without them.
const webBuild = path.join(repoRoot, 'build-web');
export const siteDir = path.resolve(process.env.KELMORA_WEB_SITE || path.join(webBuild, 'test-site'));
export const shippedSiteDir = path.resolve(process.env.KELMORA_WEB_SHIPPED_SITE || path.join(webBuild, 'site'));

// The browser: KELMORA_CHROMIUM, else the first chromium found on PATH.
export function findChromium() {
  if (process.env.KELMORA_CHROMIUM) return process.env.KELMORA_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('which', [name], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no Chromium found: install Debian\'s chromium or set KELMORA_CHROMIUM');
}

// Every file of a site folder, relative to it ('icons/icon-192.….png').
export function siteFiles(dir = siteDir) {
  return readdirSync(dir, { recursive: true, withFileTypes: true })
    .filter((e) => e.isFile())
    .map((e) => path.relative(dir, path.join(e.parentPath || e.path, e.name)))
    .sort();
}
// What a site's offline worker keeps, by the names it keeps them under.
export function workerFiles(dir = siteDir) {
  const list = readFileSync(path.join(dir, 'sw.js'), 'utf8').match(/const FILES = \[(.*)\];/)[1];
  const names = [...list.matchAll(/['"]([^'"]+)['"]/g)].map((m) => m[1]);
  return (names.includes('index.html') ? names : names.concat('index.html')).sort();
}
export const siteBytes = (dir = siteDir) => siteFiles(dir).reduce((n, f) => n + statSync(path.join(dir, f)).size, 0);

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};

// Compressed bodies by coding, file and time, kept for every server of the
// process: brotli at its best takes seconds on the larger pack parts, and
// the server answers nothing else meanwhile, which no real host does.
const packed = new Map();

// Serves a site folder on 127.0.0.1 at a free port. `caching` is what the
// server says about caching: 'no-cache' (revalidate every time), 'none' (no
// caching header at all) or 'last-modified' (only the file's time, as
// python's http.server does, which lets the browser keep files a while).
// `compress`: brotli (or gzip) bodies for browsers that take them, as a
// real host would send. `served` lists each path answered; `bytes` adds up the bodies
// sent (after compression); `log` has each answer's path, body bytes and
// the time its request came (ms since the epoch).
export async function serveSite(dir = siteDir, { caching = 'no-cache', compress = false } = {}) {
  if (!existsSync(path.join(dir, 'index.html')) || !existsSync(path.join(dir, 'sw.js')))
    throw new Error(`no web build in ${dir}: run scripts/web.sh`);
  const served = [];
  const counts = { bytes: 0 };
  const log = [];
  const count = (pathname, bytes) => { counts.bytes += bytes; log.push({ path: pathname, bytes, at: arrived }); };
  let arrived = 0;
  const server = createServer((req, res) => {
    arrived = Date.now();
    const url = new URL(req.url, 'http://localhost');
    let file = path.join(dir, decodeURIComponent(url.pathname));
    if (!file.startsWith(dir)) { res.writeHead(403).end(); return; }
    if (existsSync(file) && statSync(file).isDirectory()) file = path.join(file, 'index.html');
    if (!existsSync(file)) { res.writeHead(404).end(); return; }
    const stat = statSync(file);
    const headers = { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' };
    if (caching === 'no-cache') headers['Cache-Control'] = 'no-cache';
    if (caching === 'last-modified') {
      headers['Last-Modified'] = stat.mtime.toUTCString();
      const since = Date.parse(req.headers['if-modified-since'] || '');
      if (!Number.isNaN(since) && Math.floor(stat.mtimeMs / 1000) * 1000 <= since) {
        served.push(url.pathname);
        res.writeHead(304, headers).end();
        return;
      }
    }
    served.push(url.pathname);
    const accepts = req.headers['accept-encoding'] || '';
    const coding = !compress ? '' : /\bbr\b/.test(accepts) ? 'br' : /\bgzip\b/.test(accepts) ? 'gzip' : '';
    if (coding) {
      const key = `${coding}:${file}:${stat.mtimeMs}:${stat.size}`;
      if (!packed.has(key)) {
        const bytes = readFileSync(file);
        packed.set(key, coding === 'br' ? brotliCompressSync(bytes) : gzipSync(bytes, { level: 9 }));
      }
      const body = packed.get(key);
      count(url.pathname, body.length);
      headers['Content-Encoding'] = coding;
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers).end(body);
      return;
    }
    count(url.pathname, stat.size);
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    createReadStream(file).pipe(res);
  });
  const sockets = new Set();
  server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    served,
    get bytes() { return counts.bytes; },
    log,
    // Body bytes of the answers to requests that came before `time`.
    bytesBefore: (time) => log.filter((e) => e.at < time).reduce((n, e) => n + e.bytes, 0),
    close: () => new Promise((resolve) => { for (const s of sockets) s.destroy(); server.close(resolve); }),
  };
}

const isRoot = process.getuid?.() === 0;

// Headless Chromium with WebGL on SwiftShader and none of its calls home
// (this machine's network is closed). The sandbox is off only for root,
// where Chromium refuses to start with it. `extraArgs`: more switches.
export async function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    chromiumSandbox: !isRoot,
    args: ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--ignore-gpu-blocklist', '--disable-quic',
           '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--autoplay-policy=user-gesture-required', ...extraArgs],
  });
}

// Collects what a page says on its console, and every uncaught error.
export function watchConsole(page) {
  const log = { errors: [], lines: [] };
  page.on('console', (m) => {
    log.lines.push(`${m.type()}: ${m.text()}`);
    if (m.type() === 'error') log.errors.push(m.text());
  });
  page.on('pageerror', (e) => log.errors.push(String(e)));
  return log;
}
