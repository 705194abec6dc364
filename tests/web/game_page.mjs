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
// start button can be pressed and the whole pack is in (touches reach the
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

// Centre of the canvas-relative CSS point of a design point (768 x 1024, y up).
export async function designToPage(page, x, y) {
  return page.evaluate(([x, y]) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + (x / 768) * r.width, y: r.top + ((1024 - y) / 1024) * r.height };
  }, [x, y]);
}

export const frames = (page) => page.evaluate(() => Module._kelmora_frames());
export const step = (page, n) => page.evaluate((n) => Module._kelmora_step(n), n);
export const dump = (page) => page.evaluate(() => JSON.parse(Module.ccall('kelmora_dump', 'string', [], [])));
export const audioState = (page) => page.evaluate(() => Module.kelmoraAudio.state());

// Presses the start screen's button (a tap on touch devices) and waits for
// the game to take over the page.
export async function pressStart(page) {
  if (await page.evaluate(() => navigator.maxTouchPoints > 0)) await page.tap('#play');
  else await page.click('#play');
  await page.waitForFunction(() => document.getElementById('start').hidden, null, { timeout: 5000 });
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
