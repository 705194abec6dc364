// The host activity's services in the browser, drawn in the page: the
// "Leave the game?" dialog, and sharing, rating and more games, each of
// which leaves the game and so first asks the parental gate.
'use strict';

// What the game keeps on the device (the parental gate's lock, the
// sticker book): small named records in the page's own storage, under
// "kelmora-<key>", never sent anywhere. Private browsing, a full quota or a
// storage the browser refuses altogether are no error: a read finds
// nothing and a write says false, so the caller keeps its value in memory.
// The game's own records (src/platform/device_store.h) are kept here too.
class KelmoraStore {
  static MAX_RECORD_BYTES = 64 * 1024;  // as the game's kMaxRecordBytes
  static isKey(key) { return typeof key === 'string' && /^[a-z0-9_-]{1,32}$/.test(key); }

  constructor(storage = KelmoraStore.pageStorage()) { this.storage = storage; }

  // The page's localStorage, or null where merely touching it throws.
  static pageStorage() {
    try {
      return window.localStorage || null;
    } catch (e) {
      return null;
    }
  }

  read(key) {
    if (!this.storage || !KelmoraStore.isKey(key)) return null;
    try {
      const value = this.storage.getItem('kelmora-' + key);
      return typeof value === 'string' && value.length <= KelmoraStore.MAX_RECORD_BYTES ? value : null;
    } catch (e) {
      return null;
    }
  }

  write(key, value) {
    if (!this.storage || !KelmoraStore.isKey(key) || value.length > KelmoraStore.MAX_RECORD_BYTES) return false;
    try {
      this.storage.setItem('kelmora-' + key, value);
      return this.storage.getItem('kelmora-' + key) === value;
    } catch (e) {
      return false;
    }
  }

  remove(key) {
    if (!this.storage || !KelmoraStore.isKey(key)) return true;
    try {
      this.storage.removeItem('kelmora-' + key);
      return true;
    } catch (e) {
      return false;
    }
  }
}

// The grown-up question, the same rule as the other hosts'
// (src/platform/parental_gate.h): the sum of two numbers 11..89, its answer
// (drawn evenly from 30..169, so a rote answer passes at most 1 time in 140)
// typed on a keypad and confirmed with OK. Each wrong answer in a row locks
// the gate longer (30 s, 1 min, 5 min, then 15 min); a right answer or a day
// without a miss ends the streak. The lock is kept in the page's storage
// ("gate-lock": "1 <misses> <from ms> <until ms>\n", the wall clock), so a
// reload or a new tab finds it, and in memory when the storage refuses it.
class KelmoraGate {
  static LOCK_SECONDS = 30;
  static LOCKS = [30, 60, 300, 900];
  static STREAK_FORGOTTEN_AFTER = 24 * 3600;
  static MAX_DIGITS = 3;
  static MIN_ANSWER = 30;
  static MAX_ANSWER = 169;
  static KEY = 'gate-lock';
  // In the order the keypad lays them out, three to a row.
  static KEYS = ['1', '2', '3', '4', '5', '6', '7', '8', '9', 'C', '0', 'OK', 'Cancel'];

  static lockSeconds(misses) {
    return misses < 1 ? 0 : KelmoraGate.LOCKS[Math.min(misses, KelmoraGate.LOCKS.length) - 1];
  }

  static question(random = Math.random) {
    const pick = (lo, hi) => lo + Math.floor(random() * (hi - lo + 1));
    const answer = pick(KelmoraGate.MIN_ANSWER, KelmoraGate.MAX_ANSWER);
    const left = pick(Math.max(11, answer - 89), Math.min(89, answer - 11));
    const right = answer - left;
    return { left, right, answer, text: `Ask a grown-up: how much is ${left} + ${right}?` };
  }

  static encode(lock) {
    return `1 ${lock.misses} ${Math.round(lock.from * 1000)} ${Math.round(lock.until * 1000)}\n`;
  }

  // A record that is not exactly one of ours is none: nothing planted in
  // the storage can lock the gate for ever.
  static decode(record) {
    const m = typeof record === 'string' && /^1 ([0-9]+) ([0-9]+) ([0-9]+)\n$/.exec(record);
    if (!m) return null;
    const [misses, from, until] = m.slice(1).map(Number);
    if (misses < 1 || misses > 1000000 || until < from || until - from > KelmoraGate.lockSeconds(4) * 1000) return null;
    return { misses, from: from / 1000, until: until / 1000 };
  }

  constructor(now = () => Date.now() / 1000, random = Math.random, store = new KelmoraStore()) {
    this.now = now;
    this.random = random;
    this.store = store;
    this.state = 'closed';  // 'asking', 'passed', 'failed', 'locked'
    this.entry = '';
    this.lock = { misses: 0, from: 0, until: 0 };
    this.refusalSaid = false;
  }

  secondsLocked() { return this.lock.misses === 0 ? 0 : Math.max(0, this.lock.until - this.now()); }

  // The stricter of this page's lock and the stored one (another tab may
  // have missed since); a clock turned back before the lock's start starts
  // it again from now, and a day without a miss forgets the streak.
  catchUp() {
    const stored = KelmoraGate.decode(this.store.read(KelmoraGate.KEY));
    if (stored) {
      if (stored.until > this.lock.until) this.lock = stored;
      else this.lock.misses = Math.max(this.lock.misses, stored.misses);
    }
    if (this.lock.misses === 0) return;
    const now = this.now();
    if (now < this.lock.from) {
      this.keep({ misses: this.lock.misses, from: now, until: now + (this.lock.until - this.lock.from) });
    } else if (now >= this.lock.until + KelmoraGate.STREAK_FORGOTTEN_AFTER) {
      this.lock = { misses: 0, from: 0, until: 0 };
      this.store.remove(KelmoraGate.KEY);
    }
  }

  keep(lock) {
    this.lock = lock;
    if (this.store.write(KelmoraGate.KEY, KelmoraGate.encode(lock)) || this.refusalSaid) return;
    this.refusalSaid = true;
    console.info('gate: the page\'s storage refused the lock-out: it is kept in memory until the page closes');
  }

  // A new question, unless a wrong answer locked the gate.
  open() {
    this.entry = '';
    this.catchUp();
    if (this.secondsLocked() > 0) return (this.state = 'locked');
    this.question = KelmoraGate.question(this.random);
    return (this.state = 'asking');
  }

  // Digits type (past three they are ignored), C clears, OK checks (nothing
  // typed: no answer yet; locked meanwhile by another tab: not answered),
  // Cancel closes without an answer or a lock-out.
  press(key) {
    if (this.state !== 'asking') return this.state;
    if (key === 'C') {
      this.entry = '';
    } else if (key === 'Cancel') {
      this.state = 'closed';
    } else if (key === 'OK') {
      if (this.entry === '') return this.state;
      this.catchUp();
      if (this.secondsLocked() > 0) {
        this.state = 'locked';
      } else if (Number(this.entry) === this.question.answer) {
        this.state = 'passed';
        this.lock = { misses: 0, from: 0, until: 0 };
        this.store.remove(KelmoraGate.KEY);
      } else {
        this.state = 'failed';
        const now = this.now(), misses = this.lock.misses + 1;
        this.keep({ misses, from: now, until: now + KelmoraGate.lockSeconds(misses) });
      }
    } else if (/^[0-9]$/.test(key) && this.entry.length < KelmoraGate.MAX_DIGITS) {
      this.entry += key;
    }
    return this.state;
  }
}

class KelmoraHost {
  constructor() {
    this.busy = false;  // one request at a time; requests meanwhile are dropped
    this.closeDialog = null;  // closes the open dialog without a choice
    this.store = new KelmoraStore();
    this.gate = new KelmoraGate(undefined, undefined, this.store);
    // How the page leaves: back past the game's own history entries. The
    // page sets these; onStay is told when the game is still here after all.
    this.onLeave = () => history.back();
    this.onStay = () => {};
    this.leaveWait = 1000;  // ms to wait for the browser to leave the page
    this.left = false;
    window.addEventListener('pagehide', () => { this.left = true; });
  }

  // The back key (Escape, the browser's Back) while a dialog is open closes
  // it, as on a phone. True when it did, so the game does not get it too.
  backKey() {
    if (!this.closeDialog) return false;
    this.closeDialog();
    return true;
  }

  // Shows a dialog; resolves with the index of the button pressed, -1 if
  // closed. `keypad` lays the buttons out as a keypad, and `onPress` (when
  // given) hears each press and returns false to keep the dialog open.
  ask(title, text, buttons, { keypad = false, onPress = null } = {}) {
    const box = document.getElementById('dialog');
    document.getElementById('dialog-title').textContent = title;
    document.getElementById('dialog-text').textContent = text;
    const row = document.getElementById('dialog-buttons');
    row.replaceChildren();
    row.classList.toggle('keypad', keypad);
    return new Promise((resolve) => {
      const close = (index) => {
        box.hidden = true;
        box.onpointerdown = null;
        this.closeDialog = null;
        resolve(index);
      };
      buttons.forEach((label, i) => {
        const b = document.createElement('button');
        b.textContent = label;
        b.dataset.key = label;
        b.onclick = (e) => {
          e.stopPropagation();
          if (!onPress || onPress(i)) close(i);
        };
        row.appendChild(b);
      });
      // A tap beside the card closes it without a choice.
      box.onpointerdown = (e) => { if (e.target === box) close(-1); };
      this.closeDialog = () => close(-1);
      box.hidden = false;
    });
  }

  // Whole seconds, rounded up, but not past a whole number that the clock's
  // rounding missed by a hair; from two minutes on, in minutes.
  static lockedText(seconds) {
    const whole = Math.max(0, Math.ceil(seconds - 0.001));
    const when = whole < 120 ? `${whole} seconds` : `${Math.ceil(whole / 60)} minutes`;
    return `That was not right. Ask a grown-up: the question comes back in ${when}.`;
  }

  async passesGate() {
    const gate = this.gate;
    if (gate.open() === 'locked') {
      await this.ask('For parents', KelmoraHost.lockedText(gate.secondsLocked()), ['OK']);
      return false;
    }
    const text = document.getElementById('dialog-text');
    const show = () => {
      text.textContent = `${gate.question.text}\nType the answer, then OK: ${gate.entry || '_'}`;
    };
    const pressed = this.ask('For parents', '', KelmoraGate.KEYS, {
      keypad: true,
      onPress: (i) => {
        gate.press(KelmoraGate.KEYS[i]);
        show();
        return gate.state !== 'asking';
      },
    });
    show();
    if ((await pressed) < 0) gate.press('Cancel');
    if (gate.state === 'failed' || gate.state === 'locked') await this.ask('For parents', KelmoraHost.lockedText(gate.secondsLocked()), ['OK']);
    return gate.state === 'passed';
  }

  // A request of the game's own that only a grown-up may make (emptying the
  // sticker book): resolves true once the gate was passed.
  async askGrownUp(method) {
    if (this.busy || method !== 'emptyStickerBook') return false;
    this.busy = true;
    try {
      return await this.passesGate();
    } finally {
      this.busy = false;
    }
  }

  async request(method, url) {
    if (this.busy) return;
    this.busy = true;
    try {
      if (method === 'extiDialog') {
        if ((await this.ask('Kelmora', 'Leave the game?', ['Yes', 'No'])) === 0) await this.leave();
      } else if (method === 'shareApp' || method === 'rateUs' || method === 'moreGames') {
        if (await this.passesGate()) await this.leaveBy(method, url);
      } else {
        console.warn('host: no such service ' + method);
      }
    } finally {
      this.busy = false;
    }
  }

  // Leaves the page; where there is nothing to go back to (the game opened
  // first in its tab, or installed to the home screen) the window closes,
  // and where the browser keeps it open a goodbye card says so, after which
  // the game and its Back key carry on.
  async leave() {
    const wait = () => new Promise((r) => setTimeout(r, this.leaveWait));
    const stillHere = () => !this.left && document.visibilityState === 'visible';
    this.left = false;
    this.onLeave();
    await wait();
    if (!stillHere()) return;
    window.close();
    await wait();
    if (!stillHere()) return;
    this.onStay();
    await this.ask('Goodbye!', 'You can close this tab now.', ['Play on']);
  }

  async leaveBy(method, url) {
    if (method !== 'shareApp') {
      window.open(url, '_blank', 'noopener');
      return;
    }
    if (navigator.share) {
      try {
        await navigator.share({ title: 'Kelmora', text: 'Play Kelmora!', url });
        return;
      } catch (e) {
        if (e && e.name === 'AbortError') return;  // the parent closed the share sheet
      }
    }
    try {
      await navigator.clipboard.writeText(url);
      this.toast('Link copied');
    } catch (e) {
      await this.ask('Share Kelmora', url, ['OK']);
    }
  }

  toast(text) {
    const t = document.getElementById('toast');
    t.textContent = text;
    t.hidden = false;
    clearTimeout(this.toastTimer);
    this.toastTimer = setTimeout(() => { t.hidden = true; }, 2000);
  }
}
