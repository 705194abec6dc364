// The sticker book in the browser, played by touch on a phone: a surgery
// played to its end leaves its patient's sticker in the page's own storage,
// a reload brings the book back with the sticker stuck in (seen in the
// canvas, not only in the dump), and only a grown-up past the parental gate
// empties it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { centreOf, designToPage, dump, kPhone, nodeOf, openBrowser, openGame, playthroughFor, pressStart } from './game_page.mjs';
import { Pointer, gesturesOf } from './gestures.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

const kBook = 'kelmora sticker book 1\nface 0\n';
const record = (page) => page.evaluate(() => localStorage.getItem('kelmora-stickers'));

async function tapNode(pointer, name) {
  const p = centreOf(nodeOf(await dump(pointer.page), name));
  await pointer.tap(p.x, p.y);
}

async function framesUntil(pointer, scene, most = 240) {
  for (let i = 0; i < most && (await dump(pointer.page)).scene !== scene; ++i) await pointer.frames(1);
  assert.equal((await dump(pointer.page)).scene, scene, `${scene} did not come`);
}

async function onTitle(page) {
  await pressStart(page);
  const pointer = new Pointer(page, 'touch');
  await pointer.frames(150);  // past the title's input lock
  return pointer;
}

// How colourful each node's drawn box is in the canvas as shot: the mean of
// each pixel's largest less smallest channel. A sticker stuck in is bright;
// one still to earn is a faint picture over the page.
async function colourfulness(page, nodes) {
  const png = await page.locator('#canvas').screenshot();
  const boxes = [];
  for (const n of nodes) {
    const [x, y, w, h] = n.world;
    const a = await designToPage(page, x + w * 0.2, y + h * 0.8), b = await designToPage(page, x + w * 0.8, y + h * 0.2);
    boxes.push([a.x, a.y, b.x, b.y]);
  }
  return page.evaluate(async ([b64, boxes]) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const r = document.getElementById('canvas').getBoundingClientRect();
    const s = bitmap.width / r.width;
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    return boxes.map(([x0, y0, x1, y1]) => {
      const left = Math.round((x0 - r.left) * s), top = Math.round((y0 - r.top) * s);
      const w = Math.max(1, Math.round((x1 - x0) * s)), h = Math.max(1, Math.round((y1 - y0) * s));
      const d = g.getImageData(left, top, w, h).data;
      let sum = 0;
      for (let i = 0; i < d.length; i += 4) sum += Math.max(d[i], d[i + 1], d[i + 2]) - Math.min(d[i], d[i + 1], d[i + 2]);
      return sum / (d.length / 4);
    });
  }, [png.toString('base64'), boxes]);
}

const waitForDialog = (page) => page.waitForFunction(() => !document.getElementById('dialog').hidden);
const dialogText = (page) => page.evaluate(() => document.getElementById('dialog-text').textContent);
async function pressKey(page, label) {
  await page.locator('#dialog-buttons button', { hasText: new RegExp(`^${label}$`) }).click();
}
async function typeAnswer(page, digits) {
  for (const d of digits) await pressKey(page, d);
  await pressKey(page, 'OK');
}
function rightAnswer(text) {
  const [, a, b] = text.match(/(\d+) \+ (\d+)/);
  return String(Number(a) + Number(b));
}

test('a sticker earned on a phone survives a reload, and only a grown-up past the gate empties the book', async () => {
  const { ctx, page, log } = await openGame(env, kPhone, 'seed=1&frames=manual&windowed');
  try {
    let pointer = await onTitle(page);
    await tapNode(pointer, 'playButton');
    await framesUntil(pointer, 'Level_Screen');
    await pointer.frames(120);
    await tapNode(pointer, 'faceSurgeryIcon');
    await framesUntil(pointer, 'Face_SurgeryView');
    await pointer.play(gesturesOf(readFileSync(playthroughFor(kPhone, 'face.script'), 'utf8')));
    await pointer.frames(60 * 10);  // the sticker pops up 7 s after the panel and is in the book 2 s later
    assert.equal(await record(page), kBook, 'the face patient\'s sticker is kept in the page\'s storage');

    await page.reload();
    await page.waitForFunction(() => window.kelmoraReady === true && window.kelmoraPackComplete === true, null,
                               { timeout: 30000 });
    pointer = await onTitle(page);
    await tapNode(pointer, 'stickerBookButton');
    await framesUntil(pointer, 'Sticker_Book');
    await pointer.frames(40);
    await tapNode(pointer, 'nextPageButton');
    await pointer.frames(5);
    let scene = await dump(page);
    assert.equal(nodeOf(scene, 'pageHeading').image, 'Level_Screen_FaceSurgery.png');
    const earned = nodeOf(scene, 'stickerSprites[0]'), still = nodeOf(scene, 'stickerSprites[1]');
    assert.equal(earned.opacity, 255, 'the sticker came back after the reload');
    let [bright, faint] = await colourfulness(page, [earned, still]);
    assert.ok(bright > 2 * faint, `the kept sticker is not stuck in on screen (${bright.toFixed(1)} against ${faint.toFixed(1)})`);

    // A child tapping the bin meets the gate; a wrong answer keeps the book.
    await tapNode(pointer, 'emptyBookButton');
    await pointer.frames(2);
    await waitForDialog(page);
    const wrong = String((Number(rightAnswer(await dialogText(page))) + 1) % 170);
    await typeAnswer(page, wrong);
    await waitForDialog(page);
    await pressKey(page, 'OK');  // the notice that the gate is locked
    await pointer.frames(5);
    assert.equal(await record(page), kBook, 'a wrong answer emptied the book');
    assert.equal(nodeOf(await dump(page), 'stickerSprites[0]').opacity, 255);

    // A grown-up, once the lock is over, answers right: the book is empty.
    await page.evaluate(() => {
      const gate = Module.kelmoraHost.gate;
      const now = gate.now();
      gate.now = () => now + 3600;
    });
    await tapNode(pointer, 'emptyBookButton');
    await pointer.frames(2);
    await waitForDialog(page);
    await typeAnswer(page, rightAnswer(await dialogText(page)));
    await page.waitForFunction(() => localStorage.getItem('kelmora-stickers') === null, null, { timeout: 5000 });
    await pointer.frames(5);
    scene = await dump(page);
    assert.ok(nodeOf(scene, 'stickerSprites[0]').opacity < 100, 'the emptied book still shows the sticker');
    [bright, faint] = await colourfulness(page, [nodeOf(scene, 'stickerSprites[0]'), nodeOf(scene, 'stickerSprites[1]')]);
    assert.ok(bright < 1.5 * faint + 5, 'the emptied book still shows the sticker on screen');
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});
