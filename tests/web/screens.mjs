// Screens of the browser build laid beside the native runner's `shot`
// images of the same moment (the software renderer, on a surface of the
// canvas's size).
//
// The measure is the one the OpenGL ES 2 renderer's own tests use against
// the software shots (tests/gles2): on red, green and blue (0..255), the
// mean absolute difference over the frame, the share of pixels with a
// channel off by more than 48, and the mean absolute difference of the
// worst 32 x 32 square. The canvas is drawn at the device's pixel ratio,
// so both pictures are first scaled by the browser to one pixel a design
// point (768 x 1024 for the frame, more for the space around it).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { simBinary, surfaceOf } from './game_page.mjs';

export const kFarStep = 48;
export const kBlock = 32;
export const kMaxMeanAbs = 3.0;
export const kMaxFarShare = 0.03;
export const kMaxWorstBlock = 30.0;

// Runs `script` in the native runner (the shots in it name the files) and
// compares each of `shots` ({name, png}) with the file it wrote. Returns a
// sentence per screen that differs.
export async function compareWithNative(page, script, shots, scene = '') {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'kelmora-shots-'));
  try {
    const [w, h] = await surfaceOf(page);
    const args = ['--seed', '1', '--surface', String(w), String(h), ...(scene ? ['--scene', scene] : [])];
    execFileSync(simBinary, args, { input: script, cwd: dir, encoding: 'utf8', maxBuffer: 256 << 20 });
    const out = [];
    for (const s of shots) {
      const native = readFileSync(path.join(dir, `${s.name}.png`)).toString('base64');
      const r = await page.evaluate(measure, [native, s.png.toString('base64'), kFarStep, kBlock]);
      s.measured = r;
      if (r.meanAbs > kMaxMeanAbs || r.farShare > kMaxFarShare || r.worstBlock > kMaxWorstBlock)
        out.push(`${s.name}: mean difference ${r.meanAbs.toFixed(2)} (at most ${kMaxMeanAbs}), ` +
                 `${(r.farShare * 100).toFixed(2)}% of pixels off by more than ${kFarStep} (at most ${kMaxFarShare * 100}%), ` +
                 `worst ${kBlock} x ${kBlock} square ${r.worstBlock.toFixed(1)} (at most ${kMaxWorstBlock})`);
    }
    return out;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Two browser screenshots measured the same way.
export async function measureScreens(page, pngA, pngB) {
  return page.evaluate(measure, [pngA.toString('base64'), pngB.toString('base64'), kFarStep, kBlock]);
}

// In the page: both PNGs at one pixel a design point, compared pixel by pixel.
async function measure([nativeB64, webB64, farStep, block]) {
  const bitmapOf = async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    return createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  };
  const nativeBitmap = await bitmapOf(nativeB64), webBitmap = await bitmapOf(webB64);
  const scale = Math.min(nativeBitmap.width / 768, nativeBitmap.height / 1024);
  const W = Math.round(nativeBitmap.width / scale), H = Math.round(nativeBitmap.height / scale);
  const pixels = async (bitmap) => {
    const c = new OffscreenCanvas(W, H);
    const g = c.getContext('2d');
    g.imageSmoothingQuality = 'high';
    g.drawImage(bitmap, 0, 0, W, H);
    return g.getImageData(0, 0, W, H).data;
  };
  const a = await pixels(nativeBitmap), b = await pixels(webBitmap);
  const bw = Math.ceil(W / block), bh = Math.ceil(H / block);
  const blockSum = new Float64Array(bw * bh), blockCount = new Float64Array(bw * bh);
  let far = 0, sum = 0;
  for (let y = 0; y < H; ++y) {
    for (let x = 0; x < W; ++x) {
      const i = (y * W + x) * 4;
      const dr = Math.abs(a[i] - b[i]), dg = Math.abs(a[i + 1] - b[i + 1]), db = Math.abs(a[i + 2] - b[i + 2]);
      if (Math.max(dr, dg, db) > farStep) ++far;
      const mean = (dr + dg + db) / 3;
      sum += mean;
      const k = Math.floor(y / block) * bw + Math.floor(x / block);
      blockSum[k] += mean;
      blockCount[k] += 1;
    }
  }
  let worstBlock = 0;
  for (let k = 0; k < blockSum.length; ++k) worstBlock = Math.max(worstBlock, blockSum[k] / blockCount[k]);
  return { meanAbs: sum / (W * H), farShare: far / (W * H), worstBlock };
}
