// The page around the game: the start screen, the canvas layout, input, the
// page's lifecycle and the browser's Back button. The compiled game
// (kelmora.js, a module) is imported after this file and made with the
// settings in Module, which it fills in; only the test build puts that on
// the window.
(() => {
'use strict';

// A page whose other scripts did not arrive (a build half uploaded, a
// failed download) says so and offers to try again, instead of waiting.
document.documentElement.classList.add('page-running');
// (A link to the page itself: it works without the page's script too.)
function offerTryAgain() {
  document.getElementById('try-again').hidden = false;
}
if (typeof KelmoraAudio === 'undefined' || typeof KelmoraHost === 'undefined') {
  const p = document.getElementById('start-problem');
  p.textContent = 'The game did not load: part of it is missing, or the site is being updated.';
  p.hidden = false;
  document.getElementById('progress').hidden = true;
  offerTryAgain();
  console.error('the game could not start: its scripts did not all load');
  return;
}

const canvas = document.getElementById('canvas');
const params = new URLSearchParams(location.search);
const audio = new KelmoraAudio();
const host = new KelmoraHost();

// --- layout: the canvas covers the whole viewport, under the notch and the
// home indicator too (viewport-fit=cover), drawn at the device's pixel ratio
// so the art stays crisp. The game fits its 3:4 frame inside and shows its
// backdrop art around it; the safe-area insets (CSS pixels, read from an
// element padded by them) tell it where edge controls stay in reach ---
const safeProbe = document.getElementById('safe-area');
function fitCanvas() {
  const vw = window.innerWidth, vh = window.innerHeight;
  const dpr = window.devicePixelRatio || 1;
  canvas.style.width = `${vw}px`;
  canvas.style.height = `${vh}px`;
  canvas.style.left = '0px';
  canvas.style.top = '0px';
  canvas.width = Math.round(vw * dpr);
  canvas.height = Math.round(vh * dpr);
  const pad = safeProbe ? getComputedStyle(safeProbe) : null;
  const inset = (side) => (pad ? parseFloat(pad[`padding${side}`]) || 0 : 0);
  window.kelmoraSafeArea = [inset('Top'), inset('Right'), inset('Bottom'), inset('Left')];
}
fitCanvas();
window.addEventListener('resize', fitCanvas);
window.addEventListener('orientationchange', fitCanvas);

// No page scrolling, zooming, selection or context menu while playing.
for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'])
  document.addEventListener(type, (e) => e.preventDefault());
document.addEventListener('touchmove', (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
document.addEventListener('dblclick', (e) => e.preventDefault());

let running = false;
// Touches reach the game once it runs with its whole pack.
const playing = () => running && pack.complete;

// --- input: every pointer goes to the game loop, which follows the first
// finger (or the mouse) and ignores the others while it is down ---
function sendTouch(phase, e) {
  const r = canvas.getBoundingClientRect();
  Module._kelmora_touch(phase, e.pointerId, e.clientX - r.left, e.clientY - r.top);
}
canvas.addEventListener('pointerdown', (e) => {
  firstGesture();
  if (!playing() || (e.pointerType === 'mouse' && e.button !== 0)) return;
  // Moves and the release outside the canvas still belong to this touch.
  canvas.setPointerCapture(e.pointerId);
  e.preventDefault();
  sendTouch(0, e);
});
canvas.addEventListener('pointermove', (e) => { if (playing()) sendTouch(1, e); });
canvas.addEventListener('pointerup', (e) => { if (playing()) sendTouch(2, e); });
canvas.addEventListener('pointercancel', (e) => { if (playing()) sendTouch(3, e); });

// Escape, and the browser's Back, are the game's back key, except that with
// a dialog open they close it.
document.addEventListener('keydown', () => firstGesture());
document.addEventListener('keyup', (e) => {
  if (running && e.key === 'Escape' && !host.backKey()) Module._kelmora_back_key();
});
let leaving = false;
window.addEventListener('popstate', () => {
  if (!running || leaving) return;
  history.pushState({ kelmora: 'playing' }, '');
  if (!host.backKey()) Module._kelmora_back_key();
});
// "Leave the game?" answered yes: past the entry we pushed, and off the page.
host.onLeave = () => {
  leaving = true;
  history.go(-2);
};
// Nothing before the game to go back to: the game stays, and so does Back.
host.onStay = () => { leaving = false; };

// --- lifecycle: hidden or left pages are in the background ---
function syncBackground(hidden) {
  if (!running) return;
  Module._kelmora_set_background(hidden ? 1 : 0);
}
document.addEventListener('visibilitychange', () => syncBackground(document.visibilityState === 'hidden'));
window.addEventListener('pagehide', () => syncBackground(true));
window.addEventListener('pageshow', () => syncBackground(document.visibilityState === 'hidden'));

// --- the start: the page shows the game's picture and a loading bar until
// the code and the title's files are in, then the game starts by itself and
// its own title takes the first tap. Browsers keep sound off until the
// player's first gesture, so that tap also unlocks the audio and asks for
// fullscreen, and then goes on to the game like any other touch. ---
let starting = false;

function withinASecond(promise) {
  return Promise.race([promise, new Promise((resolve) => setTimeout(resolve, 1000))]).catch(() => {});
}

function showProblem(text, { retry = true } = {}) {
  const p = document.getElementById('start-problem');
  p.textContent = text;
  p.hidden = false;
  if (retry) offerTryAgain();
}

// Inside the player's first gesture on the game: audio and fullscreen.
let gestured = false;
function firstGesture() {
  if (gestured || !running) return;
  gestured = true;
  audio.unlock();
  // Fullscreen must be asked for inside the gesture; the game does not wait
  // for it (the canvas follows the page's size on every frame).
  const root = document.documentElement;
  const fullscreen = root.requestFullscreen && !params.has('windowed')
    ? withinASecond(root.requestFullscreen({ navigationUI: 'hide' })) : Promise.resolve();
  fullscreen.then(() => {
    if (screen.orientation && screen.orientation.lock) return withinASecond(screen.orientation.lock('portrait'));
  }).then(fitCanvas);
}

function start() {
  if (running || starting) return;
  starting = true;
  fitCanvas();
  document.getElementById('start').hidden = true;
  let launched = 0, why = '';
  try {
    launched = Module.ccall('kelmora_launch', 'number', ['number', 'string'],
                            [Number(params.get('seed') || 0), params.get('scene') || '']);
  } catch (e) {
    why = String(e && e.message ? e.message : e);
    console.error('the game could not start: ' + why);
  }
  starting = false;
  if (!launched) {
    document.getElementById('start').hidden = false;
    document.getElementById('progress').hidden = true;
    showProblem('The game could not start' + (why ? ': ' + why : '.'));
    return;
  }
  history.pushState({ kelmora: 'playing' }, '');
  running = true;
  // The page may be in the background already: the game starts in the
  // state the page is in.
  syncBackground(document.visibilityState === 'hidden');
  if (!pack.complete) document.getElementById('loading-rest').hidden = false;
  canvas.focus();
}

// --- loading: the code and the title's files first, the rest of the pack
// in the background. Touches reach the game once all of it is in, so no
// screen can ask for a file that is still on the way. ---
const site = JSON.parse(document.getElementById('kelmora-site').textContent);

function showProgress(id, done, total) {
  const bar = document.getElementById(id);
  const percent = total > 0 ? Math.min(100, Math.floor((done * 100) / total)) : 0;
  bar.firstElementChild.style.width = `${percent}%`;
  bar.setAttribute('aria-valuenow', String(percent));
}

// Every file named here carries its content's hash in its name, so a copy
// the browser already holds (the start screen's pictures, say) is the right
// one whatever the server said about caching it.
// A download that stops for kStalledMs is given up (and said), never
// waited for.
const kStalledMs = 30000;
async function fetchBytes(url, size, onBytes) {
  const abort = new AbortController();
  let stalled;
  const quiet = () => {
    clearTimeout(stalled);
    stalled = setTimeout(() => abort.abort(new Error(`${url}: nothing arrived for ${kStalledMs / 1000} s`)), kStalledMs);
  };
  quiet();
  try {
    return await fetchBytesUntilStalled(url, size, (n) => { quiet(); onBytes(n); }, abort.signal);
  } finally {
    clearTimeout(stalled);
  }
}
async function fetchBytesUntilStalled(url, size, onBytes, signal) {
  const response = await fetch(url, { cache: 'force-cache', signal });
  if (!response.ok) throw new Error(`${url}: ${response.status} ${response.statusText}`);
  if (!response.body || !response.body.getReader) {
    const bytes = new Uint8Array(await response.arrayBuffer());
    onBytes(bytes.length);
    return bytes;
  }
  const out = size > 0 ? new Uint8Array(size) : null;
  const chunks = [];
  let at = 0;
  const reader = response.body.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    if (out && at + value.length > size) throw new Error(`${url}: longer than the build says`);
    if (out) out.set(value, at);
    else chunks.push(value);
    at += value.length;
    onBytes(value.length);
  }
  if (out && at !== size) throw new Error(`${url}: ${at} bytes, the build says ${size}`);
  if (out) return out;
  const all = new Uint8Array(at);
  let i = 0;
  for (const c of chunks) { all.set(c, i); i += c.length; }
  return all;
}

// The pack as the game sees it: every file is listed from the start; its
// bytes are written to /pack as its part arrives.
const pack = {
  names: new Set(),
  arrivals: new Map(),  // file name -> Promise that resolves once it is written
  complete: false,
  written: new Set(),
  has(name) { return this.names.has(name); },
  // Listed, its bytes not written yet.
  arriving(name) { return this.names.has(name) && !this.written.has(name); },
  // For audio.js: resolves once the file at `path` can be read.
  whenLoaded(path) {
    const name = path.startsWith('/pack/') ? path.slice(6) : path;
    return this.arrivals.get(name) || Promise.resolve();
  },
};
let fileSystemReady;
const fileSystem = new Promise((resolve) => { fileSystemReady = resolve; });
function writePart(files, bytes) {
  for (const [name, offset, size] of files) {
    Module.FS.writeFile(`/pack/${name}`, bytes.subarray(offset, offset + size));
    pack.written.add(name);
  }
}
function deferredPart(files) {
  let done, failed;
  const promise = new Promise((resolve, reject) => { done = resolve; failed = reject; });
  promise.catch(() => {});
  for (const [name] of files) { pack.names.add(name); pack.arrivals.set(name, promise); }
  return { promise, done, failed };
}

const startFiles = site.start.map(([url, name]) => [name, url]);
const startPart = deferredPart(startFiles.map(([name]) => [name]));
const parts = site.parts.map((part) => ({ part, ...deferredPart(part.files) }));
const beforePlay = site.code.wasmSize + site.parts[0].size;
let fetchedBeforePlay = 0;
const countBeforePlay = (n) => {
  fetchedBeforePlay += n;
  showProgress('progress', fetchedBeforePlay, beforePlay);
};

// The code and the title's files come at once, side by side.
const wasmBytes = fetchBytes(site.code.wasm, site.code.wasmSize, countBeforePlay);
const titleBytes = fetchBytes(parts[0].part.url, parts[0].part.size, countBeforePlay);
titleBytes.catch(() => {});

// The rest waits until the title is drawn, or the start screen has stood a
// moment untapped, so it never slows what the player is waiting for.
let restMayStart;
const restWaits = new Promise((resolve) => { restMayStart = resolve; });
if (window.PerformanceObserver) {
  const observer = new PerformanceObserver((list) => {
    if (list.getEntries().some((e) => e.name === 'kelmora-first-frame')) { observer.disconnect(); restMayStart(); }
  });
  observer.observe({ entryTypes: ['mark'] });
}
const kIdleStartScreenMs = 1000;

async function loadPack() {
  // The start screen's pictures, once shown, are the pack's copies: read
  // from the browser's cache, not the network.
  await Promise.all([...document.querySelectorAll('#start img')].map((img) => img.complete ||
    new Promise((resolve) => { img.addEventListener('load', resolve); img.addEventListener('error', resolve); })));
  const art = await Promise.all(startFiles.map(([, url]) => fetchBytes(url, 0, () => {})));
  const title = await titleBytes.catch((e) => { parts[0].failed(e); throw e; });
  await fileSystem;
  startFiles.forEach(([name], i) => {
    Module.FS.writeFile(`/pack/${name}`, art[i]);
    pack.written.add(name);
  });
  startPart.done();
  writePart(parts[0].part.files, title);
  parts[0].done();

  await restWaits;
  const rest = site.parts.slice(1).reduce((n, p) => n + p.size, 0);
  let fetchedRest = 0;
  const count = (n) => { fetchedRest += n; showProgress('loading-rest', fetchedRest, rest); };
  for (const p of parts.slice(1)) {
    try {
      const bytes = await fetchBytes(p.part.url, p.part.size, count);
      writePart(p.part.files, bytes);
      p.done();
    } catch (e) {
      p.failed(e);
      throw e;
    }
  }
  pack.complete = true;
  document.getElementById('loading-rest').hidden = true;
  window.kelmoraPackComplete = true;
}
const packLoaded = loadPack();

// The tab's icon is shown from bytes the page fetched itself. Named in the
// page, it is the browser's own to fetch, and the browser fetches it again
// later (Chromium does when the page first makes a sound), past the copy it
// holds when the server sends no caching header: the same bytes over the
// network twice on the first visit. As a data: URL it never goes to the
// network again, and the offline worker keeps the copy fetched here.
async function showIcon() {
  const bytes = await fetchBytes(site.icon, 0, () => {});
  const url = await new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result);
    reader.onerror = () => reject(reader.error);
    reader.readAsDataURL(new Blob([bytes], { type: 'image/png' }));
  });
  document.getElementById('icon').href = url;
}
// It comes with the rest of the pack, behind what the player waits for.
const iconShown = restWaits.then(showIcon).catch((e) => console.warn('the tab\'s icon could not be loaded: ' + e));
packLoaded.catch((e) => {
  console.error('the game could not be downloaded: ' + e);
  showProblem('Part of the game could not be downloaded. Check the connection and try again.');
  document.getElementById('loading-rest').classList.add('failed');
});

const Module = {
  canvas,
  kelmoraAudio: audio,
  kelmoraHost: host,
  kelmoraPack: pack,
  // The game's log is for the tests and the runner: the shipped page keeps
  // the console quiet and shows only the engine's warnings.
  print: site.test ? (text) => console.log(text) : () => {},
  printErr: (text) => console.warn(text),
  preRun: [() => {
    Module.FS.mkdir('/pack');
    fileSystemReady();
    // main() runs once the title's files are in.
    Module.addRunDependency('kelmora-title');
    Promise.all([startPart.promise, parts[0].promise]).then(() => Module.removeRunDependency('kelmora-title'),
                                                           () => {});
  }],
  instantiateWasm(imports, receive) {
    wasmBytes
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((result) => receive(result.instance, result.module))
      .catch((e) => {
        console.error('the game\'s code could not be loaded: ' + e);
        showProblem('The game could not be loaded. Check the connection and try again.');
      });
    return {};
  },
  onRuntimeInitialized() {
    // The WebGL context is made now, while the start screen shows, so the
    // tap has only the game to start.
    if (!Module._kelmora_prepare(params.get('frames') === 'manual' ? 1 : 0)) {
      document.getElementById('progress').hidden = true;
      showProblem('Kelmora needs WebGL to draw the game, and this browser gives none. ' +
                  'Try another browser, or switch on hardware acceleration.', { retry: false });
      return;
    }
    setTimeout(restMayStart, kIdleStartScreenMs);
    // The title's pictures are decoded and made into textures while the
    // loading screen still shows, one a task, so the page stays answering;
    // then the game starts on its title.
    const pictures = parts[0].part.files.map(([name]) => name).concat(startFiles.map(([name]) => name))
      .filter((name) => /\.png$/i.test(name));
    const warm = (i) => {
      if (running || starting) return;
      if (i >= pictures.length) {
        document.getElementById('progress').hidden = true;
        window.kelmoraReady = true;
        performance.mark('kelmora-ready');
        // The title needs only its own files; a start on another screen
        // (?scene=) waits for the whole pack, so it asks for nothing still
        // on the way. The test site's script player drives the engine
        // itself: with ?hold the game does not start.
        if (site.test && params.has('hold')) return;
        if (params.get('scene')) {
          // The rest of the pack's bar shows while the screen waits for it.
          if (!pack.complete) document.getElementById('loading-rest').hidden = false;
          packLoaded.then(start, () => {});
        }
        else start();
        return;
      }
      Module.ccall('kelmora_warm_images', null, ['string'], [pictures[i]]);
      setTimeout(() => warm(i + 1), 0);
    };
    setTimeout(() => warm(0), 0);
  },
  onAbort(what) {
    showProblem('The game stopped: ' + what);
  },
};
audio.module = Module;
if (site.test) window.Module = Module;  // the browser tests' way in
import('./' + site.code.js).then((code) => code.default(Module)).catch((e) => {
  console.error('the game\'s code could not be loaded: ' + e);
  showProblem('The game could not be loaded. Check the connection and try again.');
});

// Offline play and installing need a secure page (HTTPS, or this machine).
function showNote(text) {
  const note = document.getElementById('site-note');
  note.textContent = text;
  note.hidden = false;
}
if (!window.isSecureContext) {
  showNote('Offline play and installing need the site on HTTPS.');
} else if ('serviceWorker' in navigator) {
  // Once the whole pack and the icon are in: the worker then keeps the
  // files the page has just fetched, from the browser's cache, without the
  // network.
  Promise.all([packLoaded, iconShown]).then(() => {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline cache unavailable: ' + e));
  }, () => {});
}
})();
