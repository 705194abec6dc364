// Screens of the browser build laid beside the native runner's `shot`
// images of the same moment (the software renderer, 768 x 1024).
//
// The measure: both images are scaled to 384 x 512 (the browser's own
// smoothing), and each pixel's difference is the largest of its three
// colour channels. A screen matches when fewer than kMaxDifferentShare of
// its pixels differ by more than kPixelTolerance (on 0..255). Edges of
// scaled artwork land differently in the two renderers; a missing, moved
// or wrongly tinted sprite changes far more pixels than that.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { simBinary } from './game_page.mjs';

export const kPixelTolerance = 40;
export const kMaxDifferentShare = 0.02;

// Runs `script` in the native runner (the shots in it name the files) and
// compares each of `shots` ({name, png}) with the file it wrote. Returns a
// sentence per screen that differs.
export async function compareWithNative(page, script, shots, scene = '') {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'kelmora-shots-'));
  try {
    const args = ['--seed', '1', ...(scene ? ['--scene', scene] : [])];
    execFileSync(simBinary, args, { input: script, cwd: dir, encoding: 'utf8', maxBuffer: 256 << 20 });
    const out = [];
    for (const s of shots) {
      const native = readFileSync(path.join(dir, `${s.name}.png`)).toString('base64');
      const r = await page.evaluate(measure, [native, s.png.toString('base64'), kPixelTolerance]);
      if (r.share > kMaxDifferentShare)
        out.push(`${s.name}: ${(r.share * 100).toFixed(2)}% of pixels differ by more than ${kPixelTolerance} ` +
                 `(largest difference ${r.largest}, mean ${r.mean.toFixed(2)})`);
    }
    return out;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// In the page: both PNGs scaled to 384 x 512 and compared pixel by pixel.
async function measure([nativeB64, webB64, tolerance]) {
  const W = 384, H = 512;
  const pixels = async (b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = new OffscreenCanvas(W, H);
    const g = c.getContext('2d');
    g.imageSmoothingQuality = 'high';
    g.drawImage(bitmap, 0, 0, W, H);
    return g.getImageData(0, 0, W, H).data;
  };
  const a = await pixels(nativeB64), b = await pixels(webB64);
  let over = 0, largest = 0, sum = 0;
  for (let i = 0; i < a.length; i += 4) {
    const d = Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2]));
    if (d > tolerance) ++over;
    if (d > largest) largest = d;
    sum += d;
  }
  return { share: over / (W * H), largest, mean: sum / (W * H) };
}
