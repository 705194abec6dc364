// The host activity's services in the browser, drawn in the page: the
// "Leave the game?" dialog, and sharing, rating and more games, each of
// which leaves the game and so first asks the parental gate.
'use strict';

class KelmoraHost {
  constructor() {
    this.busy = false;  // one dialog at a time; requests meanwhile are dropped
    this.onLeave = () => history.back();
  }

  // Shows a dialog; resolves with the index of the button pressed, -1 if closed.
  ask(title, text, buttons) {
    const box = document.getElementById('dialog');
    document.getElementById('dialog-title').textContent = title;
    document.getElementById('dialog-text').textContent = text;
    const row = document.getElementById('dialog-buttons');
    row.replaceChildren();
    return new Promise((resolve) => {
      const close = (index) => {
        box.hidden = true;
        box.onpointerdown = null;
        resolve(index);
      };
      buttons.forEach((label, i) => {
        const b = document.createElement('button');
        b.textContent = label;
        b.onclick = (e) => { e.stopPropagation(); close(i); };
        row.appendChild(b);
      });
      // A tap beside the card closes it without a choice.
      box.onpointerdown = (e) => { if (e.target === box) close(-1); };
      box.hidden = false;
    });
  }

  // A question a young child cannot answer: a multiplication with three
  // answers, one right (near misses, so that guessing by size fails).
  static question(random = Math.random) {
    const factor = () => 3 + Math.floor(random() * 7);
    const a = factor(), b = factor(), right = a * b;
    const answers = [right, right + a, right - b];
    for (let i = answers.length - 1; i > 0; --i) {
      const j = Math.floor(random() * (i + 1));
      [answers[i], answers[j]] = [answers[j], answers[i]];
    }
    return { text: `Ask a grown-up: how much is ${a} x ${b}?`, answers, correct: answers.indexOf(right) };
  }

  async passesGate() {
    const q = KelmoraHost.question();
    return (await this.ask('For parents', q.text, q.answers.map(String))) === q.correct;
  }

  async request(method, url) {
    if (this.busy) return;
    this.busy = true;
    try {
      if (method === 'extiDialog') {
        if ((await this.ask('Kelmora', 'Leave the game?', ['Yes', 'No'])) === 0) this.onLeave();
      } else if (method === 'shareApp' || method === 'rateUs' || method === 'moreGames') {
        if (await this.passesGate()) await this.leaveBy(method, url);
      } else {
        console.warn('host: no such service ' + method);
      }
    } finally {
      this.busy = false;
    }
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
