// The page around the game: the start screen, the canvas layout, input, the
// page's lifecycle and the browser's Back button. The compiled game
// (kelmora.js) is loaded after this file and finds its settings in Module.
(() => {
'use strict';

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
document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });
document.addEventListener('dblclick', (e) => e.preventDefault());

let running = false;

// --- input: every pointer goes to the game loop, which follows the first
// finger (or the mouse) and ignores the others while it is down ---
function sendTouch(phase, e) {
  const r = canvas.getBoundingClientRect();
  Module._kelmora_touch(phase, e.pointerId, e.clientX - r.left, e.clientY - r.top);
}
canvas.addEventListener('pointerdown', (e) => {
  if (!running || (e.pointerType === 'mouse' && e.button !== 0)) return;
  // Moves and the release outside the canvas still belong to this touch.
  canvas.setPointerCapture(e.pointerId);
  e.preventDefault();
  sendTouch(0, e);
});
canvas.addEventListener('pointermove', (e) => { if (running) sendTouch(1, e); });
canvas.addEventListener('pointerup', (e) => { if (running) sendTouch(2, e); });
canvas.addEventListener('pointercancel', (e) => { if (running) sendTouch(3, e); });

// Escape, and the browser's Back, are the game's back key, except that with
// a dialog open they close it.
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

// --- the start screen: its tap unlocks audio, then the game launches ---
const playButton = document.getElementById('play');

function withinASecond(promise) {
  return Promise.race([promise, new Promise((resolve) => setTimeout(resolve, 1000))]).catch(() => {});
}

async function start() {
  if (running) return;
  audio.unlock();  // inside the gesture
  playButton.disabled = true;
  const root = document.documentElement;
  if (root.requestFullscreen && !params.has('windowed'))
    await withinASecond(root.requestFullscreen({ navigationUI: 'hide' }));
  if (screen.orientation && screen.orientation.lock) await withinASecond(screen.orientation.lock('portrait'));
  fitCanvas();
  document.getElementById('start').hidden = true;
  history.pushState({ kelmora: 'playing' }, '');
  running = true;
  const seed = Number(params.get('seed') || 0);
  Module.ccall('kelmora_launch', null, ['number', 'string', 'number'],
               [seed, params.get('scene') || '', params.get('frames') === 'manual' ? 1 : 0]);
  canvas.focus();
}
playButton.addEventListener('click', start);

function showProblem(text) {
  const p = document.getElementById('start-problem');
  p.textContent = text;
  p.hidden = false;
}

window.Module = {
  canvas,
  kelmoraAudio: audio,
  kelmoraHost: host,
  print: (text) => console.log(text),
  // The engine's own warnings (a missing asset, say) are not page errors.
  printErr: (text) => console.warn(text),
  onRuntimeInitialized() {
    playButton.disabled = false;
    playButton.textContent = 'Play';
    window.kelmoraReady = true;
  },
  onAbort(what) {
    showProblem('The game stopped: ' + what);
  },
};

if (!window.WebGLRenderingContext) showProblem('This browser cannot draw the game (no WebGL).');

// Offline play after one visit.
if ('serviceWorker' in navigator && window.isSecureContext) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline cache unavailable: ' + e));
  });
}
})();
