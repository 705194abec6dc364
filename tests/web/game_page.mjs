// Opening the game page in a browser context, and what the tests ask of it.
import { serveSite, launchBrowser, watchConsole, repoRoot } from './browser.mjs';
import path from 'node:path';

export const simBinary = process.env.KELMORA_SIM || path.join(repoRoot, 'build/kelmora-sim');
export const playthroughDir = process.env.KELMORA_PLAYTHROUGHS || path.join(repoRoot, 'build/playthroughs');

export const kPhone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
export const kTablet = { viewport: { width: 820, height: 1180 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
export const kDesktop = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 };

// One browser and one server for a test file.
export async function openBrowser() {
  const site = await serveSite();
  const browser = await launchBrowser();
  return {
    site,
    browser,
    async close() {
      await browser.close();
      await site.close();
    },
  };
}

// Opens the page (query: e.g. 'seed=1&frames=manual') and waits until the
// game has started on its title and the whole pack is in (touches reach the
// game from then on).
export async function openGame(env, device = kPhone, query = '', context = null) {
  const ctx = context || (await env.browser.newContext(device));
  const page = await ctx.newPage();
  const log = watchConsole(page);
  await page.goto(env.site.url + (query ? `?${query}` : ''));
  await page.waitForFunction(() => window.kelmoraReady === true && window.kelmoraPackComplete === true, null,
                             { timeout: 30000 });
  return { ctx, page, log };
}

// The page point of a design point (y up): the game fits its 768 x 1024
// frame whole and centred in the canvas, and the design space goes on
// beyond it to the canvas's edges.
export async function designToPage(page, x, y) {
  return page.evaluate(([x, y]) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const s = Math.min(r.width / 768, r.height / 1024);
    const left = r.left + (r.width - 768 * s) / 2, top = r.top + (r.height - 1024 * s) / 2;
    return { x: left + x * s, y: top + (1024 - y) * s };
  }, [x, y]);
}

// The canvas's drawing surface in pixels: what the native runner is given
// (--surface) to lay the game out the same way.
export const surfaceOf = (page) =>
  page.evaluate(() => { const c = document.getElementById('canvas'); return [c.width, c.height]; });

// The surgery playthroughs are written for each viewport shape the tests
// use (scripts/test-web.sh: build/playthroughs/<W>x<H>/), since a tall
// screen moves the tray; the design-shaped ones are in the folder itself.
export const playthroughFor = (device, name) =>
  path.join(playthroughDir, `${device.viewport.width}x${device.viewport.height}`, name);

// The shapes the game is made for: tall phones, a tablet, landscape, at the
// pixel ratios such devices have (below one pixel a design point the two
// renderers minify the art each their own way).
export const kShapes = [
  { label: 'phone 360 x 800', device: { viewport: { width: 360, height: 800 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true } },
  { label: 'phone 390 x 844', device: kPhone },
  { label: 'phone 412 x 915', device: { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true } },
  { label: 'tablet 820 x 1180', device: kTablet },
  { label: 'landscape 1024 x 768', device: { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true } },
];

export const frames = (page) => page.evaluate(() => Module._kelmora_frames());
export const step = (page, n) => page.evaluate((n) => Module._kelmora_step(n), n);
export const dump = (page) => page.evaluate(() => JSON.parse(Module.ccall('kelmora_dump', 'string', [], [])));
export const audioState = (page) => page.evaluate(() => Module.kelmoraAudio.state());

// Waits for the game to take over the page (it starts by itself once its
// title's files are in) and gives the page the player's first gesture,
// which lets the sound play: a key press, which the game itself ignores, so
// no touch lands anywhere on the screen the test starts on. (A child's first
// gesture is a tap on the title, which start.test.mjs plays.)
export async function pressStart(page) {
  await page.waitForFunction(() => document.getElementById('start').hidden, null, { timeout: 5000 });
  await page.keyboard.press('KeyA');
}

// Node helpers on a dump: by name, and the centre of its box on screen.
export function nodeOf(scene, name) {
  const n = scene.nodes.find((x) => x.name === name);
  if (!n) throw new Error(`no node '${name}' on ${scene.scene}`);
  return n;
}
export const centreOf = (node) => ({ x: node.world[0] + node.world[2] / 2, y: node.world[1] + node.world[3] / 2 });

// Headless Chromium keeps every page visible whatever is in front (another
// tab, a minimised window), so tests set the visibility the page reads and
// fire the event a browser fires when the player switches apps. Gives the
// page's audio clock right after the page has handled it.
export async function setVisibility(page, state) {
  return page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => state === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
    return Module.kelmoraAudio.ctx ? Module.kelmoraAudio.ctx.currentTime : 0;
  }, state);
}
