// Where the finger is, in Chromium on the five shapes the game is made for:
// the tray's first tool is found in the pixels of the page (the tray before
// it slides in against the tray at rest), a finger (CDP touch events) goes
// down on the middle and just inside each edge of what is drawn, and each
// time the tool comes up and stays under the finger, at one offset, as the
// finger goes up and down the screen.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { designToPage, dump, kShapes, nodeOf, openBrowser, openGame, pressStart, step } from './game_page.mjs';
import { Pointer } from './gestures.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

// In the page: the box (CSS px) round the pixels that differ between two
// PNG screenshots of the canvas, within a window (CSS px).
async function changedBox(page, pngA, pngB, win) {
  return page.evaluate(async ([a64, b64, win]) => {
    const read = async (b64) => {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext('2d');
      g.drawImage(bitmap, 0, 0);
      return { w: bitmap.width, h: bitmap.height, d: g.getImageData(0, 0, bitmap.width, bitmap.height).data };
    };
    const A = await read(a64), B = await read(b64);
    const r = document.getElementById('canvas').getBoundingClientRect();
    const k = A.w / r.width;  // screenshot pixels a CSS px
    const x0 = Math.max(0, Math.floor(win.left * k)), x1 = Math.min(A.w, Math.ceil(win.right * k));
    const y0 = Math.max(0, Math.floor(win.top * k)), y1 = Math.min(A.h, Math.ceil(win.bottom * k));
    let minX = Infinity, minY = Infinity, maxX = -1, maxY = -1;
    for (let y = y0; y < y1; ++y)
      for (let x = x0; x < x1; ++x) {
        const i = (y * A.w + x) * 4;
        const d = Math.max(Math.abs(A.d[i] - B.d[i]), Math.abs(A.d[i + 1] - B.d[i + 1]), Math.abs(A.d[i + 2] - B.d[i + 2]));
        if (d <= 40) continue;
        minX = Math.min(minX, x); maxX = Math.max(maxX, x); minY = Math.min(minY, y); maxY = Math.max(maxY, y);
      }
    if (maxX < 0) return null;
    return { left: minX / k, top: minY / k, right: (maxX + 1) / k, bottom: (maxY + 1) / k };
  }, [pngA.toString('base64'), pngB.toString('base64'), win]);
}

// A page point (CSS px) back to a design point (y up).
async function pageToDesign(page, x, y) {
  return page.evaluate(([x, y]) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const s = Math.min(r.width / 768, r.height / 1024);
    const left = r.left + (r.width - 768 * s) / 2, top = r.top + (r.height - 1024 * s) / 2;
    return { x: (x - left) / s, y: 1024 - (y - top) / s };
  }, [x, y]);
}

const centreOfWorld = (node) => ({ x: node.world[0] + node.world[2] / 2, y: node.world[1] + node.world[3] / 2 });

for (const { label, device } of kShapes) {
  test(`on a ${label} the eye surgery's first tool picks up anywhere on its picture and stays under the finger`, async () => {
    const { ctx, page, log } = await openGame(env, device, 'seed=1&frames=manual&windowed&scene=Eye_SurgeryView');
    try {
      await pressStart(page);
      const canvas = page.locator('#canvas');
      await step(page, 30);  // the tray waits a second before it slides in
      const bare = await canvas.screenshot();
      await step(page, 120);  // at rest
      const atRest = await canvas.screenshot();
      const icon = nodeOf(await dump(page), 'tissueBoxIcon');
      // A window round the icon's box, only to keep its neighbours out.
      const a = await designToPage(page, icon.world[0], icon.world[1] + icon.world[3]);
      const b = await designToPage(page, icon.world[0] + icon.world[2], icon.world[1]);
      const drawn = await changedBox(page, bare, atRest, { left: a.x - 3, top: a.y - 3, right: b.x + 3, bottom: b.y + 3 });
      assert.ok(drawn && drawn.right - drawn.left > 10 && drawn.bottom - drawn.top > 10, 'the icon is not in the page');
      const mid = { x: (drawn.left + drawn.right) / 2, y: (drawn.top + drawn.bottom) / 2 };
      const touches = [
        ['the middle', mid],
        ['the top edge', { x: mid.x, y: drawn.top + 2 }],
        ['the bottom edge', { x: mid.x, y: drawn.bottom - 2 }],
        ['the left edge', { x: drawn.left + 2, y: mid.y }],
        ['the right edge', { x: drawn.right - 2, y: mid.y }],
      ];
      const finger = new Pointer(page, 'touch');
      for (const [where, at] of touches) {
        const p = await pageToDesign(page, at.x, at.y);
        await finger.down(p.x, p.y);
        await finger.frames(1);
        // Up the screen, left of the eye: the tissue follows at one offset.
        const offsets = [];
        for (const y of [250, 520, 800]) {
          await finger.move(120, y);
          await finger.frames(1);
          const tissue = nodeOf(await dump(page), 'tissueInUse');
          const c = centreOfWorld(tissue);
          offsets.push({ x: c.x - 120, y: c.y - y });
        }
        const seen = nodeOf(await dump(page), 'tissueInUse');
        assert.ok(seen.world[0] < 300, `a touch on ${where} of the icon did not pick the tissue up`);
        for (const o of offsets) {
          assert.ok(Math.abs(o.x - offsets[0].x) < 0.5 && Math.abs(o.y - offsets[0].y) < 0.5,
                    `after a touch on ${where} the tissue drifts from the finger: ${JSON.stringify(offsets)}`);
        }
        // And it is drawn there: the page under the finger changed.
        const under = await designToPage(page, 120, 800);
        const now = await canvas.screenshot();
        const changed = await changedBox(page, atRest, now, { left: under.x - 20, top: under.y - 20, right: under.x + 20,
                                                               bottom: under.y + 20 });
        assert.ok(changed, `after a touch on ${where} nothing is drawn under the finger`);
        await finger.up(120, 800);  // put away: offered again
        await finger.frames(2);
      }
      assert.deepEqual(log.errors, [], 'the page logged errors');
    } finally {
      await ctx.close();
    }
  });
}
