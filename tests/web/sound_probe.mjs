// Listening to the page's effects output. A test writes a "ramp" sound into
// the page's file system: each sample's value is its own place in the file
// (0 at the start, almost 1 at the end), so the level heard at any moment says
// where in the file the playback is. An analyser on the effects' output reads
// it; the music has its own output and is not heard here.

// Installs `window.soundProbe` in the page (after the start tap: the audio
// context exists from then on).
export async function installProbe(page) {
  await page.evaluate(() => {
    const audio = Module.kelmoraAudio;
    const ctx = audio.ctx;
    const analyser = ctx.createAnalyser();
    analyser.fftSize = 2048;
    audio.effectsGain.connect(analyser);
    const samples = new Float32Array(analyser.fftSize);
    const durations = new Map();
    window.soundProbe = {
      // A mono 16-bit wav at the context's own rate, so nothing resamples it.
      writeRamp(path, seconds) {
        const rate = ctx.sampleRate, n = Math.round(seconds * rate);
        const view = new DataView(new ArrayBuffer(44 + n * 2));
        const tag = (at, s) => { for (let i = 0; i < 4; ++i) view.setUint8(at + i, s.charCodeAt(i)); };
        tag(0, 'RIFF'); view.setUint32(4, 36 + n * 2, true); tag(8, 'WAVE');
        tag(12, 'fmt '); view.setUint32(16, 16, true); view.setUint16(20, 1, true); view.setUint16(22, 1, true);
        view.setUint32(24, rate, true); view.setUint32(28, rate * 2, true); view.setUint16(32, 2, true);
        view.setUint16(34, 16, true); tag(36, 'data'); view.setUint32(40, n * 2, true);
        for (let i = 0; i < n; ++i) view.setInt16(44 + i * 2, Math.round((i / n) * 32767), true);
        Module.FS.writeFile(path, new Uint8Array(view.buffer));
        durations.set(path, n / rate);
      },
      // Where in `path` the playback is now (seconds into the file), with the
      // audio clock's time of that moment.
      where(path) {
        analyser.getFloatTimeDomainData(samples);
        return { at: samples[samples.length - 1] * durations.get(path), clock: ctx.currentTime };
      },
      // The loudest sample of the last ~40 ms.
      level() {
        analyser.getFloatTimeDomainData(samples);
        return samples.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
      },
    };
  });
}

// Distance between two places in a looping file, the short way round.
export function loopDistance(a, b, duration) {
  const d = (((a - b) % duration) + duration) % duration;
  return Math.min(d, duration - d);
}
