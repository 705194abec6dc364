// The game's sound on Web Audio: one music track and effects by id.
// The game (web_audio.cpp) sends every request to `request`; files are read
// from the pack in the page's file system (page.js writes each part as it
// arrives) and decoded by the browser (mp3, wav, m4a), once.
'use strict';

// The output's gain rule: every sound the game plays reaches the speakers
// through one static curve that leaves a sample under 0.85 as it is (every
// sound of the pack peaks under -1.5 dBFS, 0.84, so one sound alone, or a
// voice over the music, passes untouched) and bends what piles up above it
// smoothly towards 0.93 (the 4x oversampling around it adds a little), so no
// sum of sounds reaches full scale. A curve has no attack or release: nothing
// pumps. (Web Audio's compressor would not do: it adds a make-up gain of its
// own, which would lift everything, the music's level among it.)
const LIMIT_KNEE = 0.85;
const LIMIT_RANGE = 0.08;
// (A const, not a function declaration: nothing of the page lands on the window.)
const limiterCurve = (points) => {
  const curve = new Float32Array(points);
  for (let i = 0; i < points; i++) {
    const x = (i / (points - 1)) * 2 - 1;
    const a = Math.abs(x);
    const y = a <= LIMIT_KNEE ? a : LIMIT_KNEE + LIMIT_RANGE * Math.tanh((a - LIMIT_KNEE) / LIMIT_RANGE);
    curve[i] = Math.sign(x) * y;
  }
  return curve;
};

class KelmoraAudio {
  constructor() {
    this.ctx = null;
    this.decoded = new Map();  // path -> Promise<AudioBuffer | null>
    this.music = { path: '', loop: true, source: null, startedAt: 0, offset: 0, paused: false, duration: 0 };
    this.effects = new Map();  // id -> { source, cancelled, voice }
    this.voiceEndsAt = 0;      // context time when the last voice asked for has ended
    this.hidden = false;       // the page is in the background
    this.effectsPaused = false;  // the game went to the background
  }

  // Must run inside the player's gesture: browsers keep audio off until then.
  unlock() {
    const ctx = this.context();
    if (ctx && !this.hidden && ctx.state !== 'running') ctx.resume().catch(() => {});
  }

  // Null when the browser gives no audio: the game then runs silent.
  context() {
    if (this.ctx || this.noAudio) return this.ctx;
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    try {
      if (!AudioContextClass) throw new Error('no Web Audio');
      this.ctx = new AudioContextClass();
    } catch (e) {
      this.noAudio = true;
      this.ctx = null;
      console.warn('audio: none in this browser (' + e + '); the game plays silent');
      return null;
    }
    this.musicGain = this.ctx.createGain();
    this.effectsGain = this.ctx.createGain();
    let out = this.ctx.destination;
    if (this.ctx.createWaveShaper) {
      this.limiter = this.ctx.createWaveShaper();
      this.limiter.curve = limiterCurve(8193);
      this.limiter.oversample = '4x';
      this.limiter.connect(this.ctx.destination);
      out = this.limiter;
    }
    this.musicGain.connect(out);
    this.effectsGain.connect(out);
    return this.ctx;
  }

  request(op, path, id, loop, a, b, c) {
    const ctx = this.context();
    if (!ctx) return;
    switch (op) {
      case 'playMusic': return this.playMusic(path, loop);
      case 'pauseMusic': return this.pauseMusic();
      case 'resumeMusic': return this.resumeMusic();
      case 'musicVolume': this.musicGain.gain.value = a; return;
      case 'playEffect': return this.playEffect(id, path, loop, a, b, c);
      case 'playVoice': return this.playEffect(id, path, false, 1, a, b, true);
      case 'stopEffect': return this.stopEffect(id);
      // A voice that has started (or waits for the one speaking) is heard out.
      case 'stopAllEffects':
        for (const [id, fx] of [...this.effects.entries()]) if (!fx.voice) this.stopEffect(id);
        return;
      case 'pauseEffects': return this.pauseEffects();
      case 'resumeEffects': return this.resumeEffects();
      case 'effectsVolume': this.effectsGain.gain.value = a; return;
      case 'suspend': this.hidden = true; ctx.suspend().catch(() => {}); return;
      case 'resume': this.hidden = false; ctx.resume().catch(() => {}); return;
      default: console.warn('audio: unknown request ' + op);
    }
  }

  // The file's sound, once its part of the pack is in and it is decoded.
  buffer(path) {
    if (!this.decoded.has(path)) {
      const game = this.module || {};  // the game's module, which the page hands over
      const arrived = game.kelmoraPack ? game.kelmoraPack.whenLoaded(path) : Promise.resolve();
      this.decoded.set(path, arrived.then(() => {
        let bytes;
        try {
          bytes = game.FS.readFile(path);
        } catch (e) {
          return null;
        }
        return this.decode(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
      }).catch(() => {
        // A file the browser cannot decode plays as silence, logged once.
        console.warn('audio: cannot decode ' + path + '; it plays as silence');
        return null;
      }));
    }
    return this.decoded.get(path);
  }

  // Older browsers answer decodeAudioData only through its callbacks.
  decode(bytes) {
    return new Promise((resolve, reject) => {
      const promise = this.ctx.decodeAudioData(bytes, resolve, reject);
      if (promise && typeof promise.then === 'function') promise.then(resolve, reject);
    });
  }

  // --- music: paused keeps its place; a new track starts from the top ---
  playMusic(path, loop) {
    this.stopMusicSource();
    const m = this.music = { path, loop, source: null, startedAt: 0, offset: 0, paused: false, duration: 0 };
    if (!path) return;
    this.buffer(path).then((buf) => {
      if (this.music !== m || !buf) return;
      m.buffer = buf;
      m.duration = buf.duration;
      if (!m.paused) this.startMusicSource();
    });
  }

  startMusicSource() {
    const m = this.music;
    const src = this.ctx.createBufferSource();
    src.buffer = m.buffer;
    src.loop = m.loop;
    src.connect(this.musicGain);
    src.onended = () => { if (m.source === src) m.source = null; };
    src.start(0, m.offset % Math.max(m.duration, 1e-6));
    m.source = src;
    m.startedAt = this.ctx.currentTime - m.offset;
  }

  stopMusicSource() {
    const m = this.music;
    if (!m.source) return;
    const src = m.source;
    m.source = null;
    src.onended = null;
    src.stop();
  }

  pauseMusic() {
    const m = this.music;
    if (m.paused) return;
    m.paused = true;
    if (m.source) {
      m.offset = this.ctx.currentTime - m.startedAt;
      if (m.loop && m.duration > 0) m.offset %= m.duration;
      this.stopMusicSource();
    }
  }

  resumeMusic() {
    const m = this.music;
    if (!m.paused) return;
    m.paused = false;
    if (m.buffer && (m.loop || m.offset < m.duration)) this.startMusicSource();
  }

  // --- effects: in the background they halt where they are and go on from there ---
  // A voice starts once the voice speaking has ended, so two are never heard at once.
  playEffect(id, path, loop, pitch, pan, gain, voice) {
    const fx = { source: null, cancelled: false, path, loop, pitch: pitch || 1, pan, gain,
                 buffer: null, offset: 0, startedAt: 0, voice: !!voice };
    this.effects.set(id, fx);
    this.buffer(path).then((buf) => {
      if (fx.cancelled || !buf) { if (this.effects.get(id) === fx) this.effects.delete(id); return; }
      fx.buffer = buf;
      if (!this.effectsPaused) this.startEffect(id, fx);
    });
  }

  startEffect(id, fx) {
    const src = this.ctx.createBufferSource();
    src.buffer = fx.buffer;
    src.loop = fx.loop;
    src.playbackRate.value = fx.pitch;
    let node = src;
    if (fx.pan && this.ctx.createStereoPanner) {
      const panner = this.ctx.createStereoPanner();
      panner.pan.value = fx.pan;
      node.connect(panner);
      node = panner;
    }
    const level = this.ctx.createGain();
    level.gain.value = fx.gain;
    node.connect(level);
    level.connect(this.effectsGain);
    src.onended = () => { if (this.effects.get(id) === fx) this.effects.delete(id); };
    fx.source = src;
    let when = this.ctx.currentTime;
    if (fx.voice && fx.offset === 0) {
      when = Math.max(when, this.voiceEndsAt);
      this.voiceEndsAt = when + fx.buffer.duration / fx.pitch;
    }
    fx.startedAt = when;
    src.start(when, fx.offset);
  }

  pauseEffects() {
    this.effectsPaused = true;
    for (const [id, fx] of [...this.effects.entries()]) {
      if (!fx.source) continue;
      const duration = fx.buffer.duration;
      let at = fx.offset + Math.max(0, this.ctx.currentTime - fx.startedAt) * fx.pitch;
      fx.source.onended = null;
      fx.source.stop();
      fx.source = null;
      if (fx.loop) at %= duration;
      else if (at >= duration) { this.effects.delete(id); continue; }  // it had ended
      fx.offset = at;
    }
  }

  resumeEffects() {
    this.effectsPaused = false;
    for (const [id, fx] of this.effects) if (fx.buffer && !fx.source) this.startEffect(id, fx);
  }

  stopEffect(id) {
    const fx = this.effects.get(id);
    if (!fx) return;
    fx.cancelled = true;
    this.effects.delete(id);
    if (fx.source) { fx.source.onended = null; fx.source.stop(); }
  }

  // What the tests look at.
  state() {
    const m = this.music;
    return {
      context: this.ctx ? this.ctx.state : 'none',
      music: { path: m.path, playing: !!m.source && !m.paused, paused: m.paused,
               volume: this.musicGain ? this.musicGain.gain.value : 0 },
      effectsVolume: this.effectsGain ? this.effectsGain.gain.value : 0,
      effectsPaused: this.effectsPaused,
      effects: [...this.effects.entries()].map(([id, fx]) => ({ id, path: fx.path, started: !!fx.source,
                                                                voice: fx.voice })),
    };
  }
}
