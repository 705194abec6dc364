// The host activity's services in the browser, drawn in the page: the
// "Leave the game?" dialog, and sharing, rating and more games, each of
// which leaves the game and so first asks the parental gate.
'use strict';

// The grown-up question, the same rule as the other hosts'
// (src/platform/parental_gate.cpp): a multiplication of two factors 3..9
// whose two-digit answer is typed on a keypad and confirmed with OK. Every
// answer is equally likely, nothing on screen is in the answer's order or
// position, and a wrong answer locks the gate for half a minute.
class KelmoraGate {
  static LOCK_SECONDS = 30;
  static MAX_DIGITS = 2;
  // In the order the keypad lays them out, three to a row.
  static KEYS = ['1', '2', '3', '4', '5', '6', '7', '8', '9', 'C', '0', 'OK', 'Cancel'];

  // The distinct two-digit products of factors 3..9, each with its factor pairs.
  static products() {
    if (!KelmoraGate.table) {
      const byAnswer = new Map();
      for (let a = 3; a <= 9; ++a) {
        for (let b = 3; b <= 9; ++b) {
          if (a * b < 10) continue;
          if (!byAnswer.has(a * b)) byAnswer.set(a * b, []);
          byAnswer.get(a * b).push([a, b]);
        }
      }
      KelmoraGate.table = [...byAnswer.values()];
    }
    return KelmoraGate.table;
  }

  static question(random = Math.random) {
    const table = KelmoraGate.products();
    const pairs = table[Math.floor(random() * table.length)];
    const [left, right] = pairs[Math.floor(random() * pairs.length)];
    return { left, right, answer: left * right, text: `Ask a grown-up: how much is ${left} x ${right}?` };
  }

  constructor(now = () => performance.now() / 1000, random = Math.random) {
    this.now = now;
    this.random = random;
    this.state = 'closed';  // 'asking', 'passed', 'failed', 'locked'
    this.entry = '';
    this.lockedUntil = -Infinity;
  }

  secondsLocked() { return Math.max(0, this.lockedUntil - this.now()); }

  // A new question, unless a wrong answer locked the gate.
  open() {
    this.entry = '';
    if (this.secondsLocked() > 0) return (this.state = 'locked');
    this.question = KelmoraGate.question(this.random);
    return (this.state = 'asking');
  }

  // Digits type (past two they are ignored), C clears, OK checks (nothing
  // typed: no answer yet), Cancel closes without an answer or a lock-out.
  press(key) {
    if (this.state !== 'asking') return this.state;
    if (key === 'C') {
      this.entry = '';
    } else if (key === 'Cancel') {
      this.state = 'closed';
    } else if (key === 'OK') {
      if (this.entry === '') return this.state;
      if (Number(this.entry) === this.question.answer) {
        this.state = 'passed';
      } else {
        this.state = 'failed';
        this.lockedUntil = this.now() + KelmoraGate.LOCK_SECONDS;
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
    this.gate = new KelmoraGate();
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
  // rounding missed by a hair.
  static lockedText(seconds) {
    return `That was not right. Ask a grown-up: the question comes back in ${Math.ceil(seconds - 0.001)} seconds.`;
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
    if (gate.state === 'failed') await this.ask('For parents', KelmoraHost.lockedText(gate.secondsLocked()), ['OK']);
    return gate.state === 'passed';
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
