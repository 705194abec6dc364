// Plays runner-script touches through the browser's own input path: CDP
// touch events (a finger) or mouse events on the canvas, with the game's
// frames stepped by the test (the page runs on a manual clock), so that a
// real-input run can be laid beside the native runner's.
import { designToPage, step } from './game_page.mjs';

// One touch at a time, as a finger. The runner's scripts may touch down
// again without an up (the game takes the tool on contact and ignores the
// release); a real finger lifts first, so a lift is put in just after the
// last move of such a touch, while the game still holds input off.
export function gesturesOf(script) {
  const lines = script.split('\n').map((l) => l.replace(/#.*/, '').trim()).filter(Boolean);
  const ops = [];
  let held = false;
  for (let i = 0; i < lines.length; ++i) {
    const [cmd, ...args] = lines[i].split(/\s+/);
    const nums = args.map(Number);
    if (cmd === 'wait' || cmd === 'frames') {
      const nextTouch = lines.slice(i + 1).map((l) => l.split(/\s+/)[0]).find((c) => ['down', 'move', 'up'].includes(c));
      if (held && nextTouch === 'down') { ops.push({ op: 'lift' }); held = false; }
      ops.push({ op: 'frames', n: cmd === 'wait' ? Math.round(nums[0] * 60) : nums[0] });
    } else if (cmd === 'down') {
      if (held) ops.push({ op: 'lift' });
      ops.push({ op: 'down', x: nums[0], y: nums[1] });
      held = true;
    } else if (cmd === 'move') {
      ops.push({ op: 'move', x: nums[0], y: nums[1] });
    } else if (cmd === 'up') {
      ops.push({ op: 'up', x: nums[0], y: nums[1] });
      held = false;
    } else {
      throw new Error(`gesturesOf: no gesture for script line '${lines[i]}'`);
    }
  }
  return ops;
}

// A pointer on the page: 'touch' (CDP touch events, as a phone's finger)
// or 'mouse'. It also writes the runner script of what it did, with the
// design points the page was given, so the native runner can replay it.
export class Pointer {
  constructor(page, kind) {
    this.page = page;
    this.kind = kind;
    this.last = null;
    this.script = [];
  }

  async cdp() {
    if (!this.session) this.session = await this.page.context().newCDPSession(this.page);
    return this.session;
  }

  async send(type, x, y) {
    const p = x === undefined ? this.last : await designToPage(this.page, x, y);
    if (this.kind === 'mouse') {
      if (type === 'down') { await this.page.mouse.move(p.x, p.y); await this.page.mouse.down(); }
      else if (type === 'move') await this.page.mouse.move(p.x, p.y);
      else { await this.page.mouse.move(p.x, p.y); await this.page.mouse.up(); }
    } else {
      const cdpType = { down: 'touchStart', move: 'touchMove', up: 'touchEnd' }[type];
      await (await this.cdp()).send('Input.dispatchTouchEvent', {
        type: cdpType, touchPoints: type === 'up' ? [] : [{ x: p.x, y: p.y, id: 1, radiusX: 1, radiusY: 1 }] });
    }
    this.last = p;
  }

  async down(x, y) { await this.send('down', x, y); this.held = [x, y]; this.script.push(`down ${x} ${y}`); }
  async move(x, y) { await this.send('move', x, y); this.held = [x, y]; this.script.push(`move ${x} ${y}`); }
  async up(x, y) { await this.send('up', x, y); this.script.push(`up ${x} ${y}`); }
  // The finger leaves where it last was.
  async lift() { const [x, y] = this.held; await this.up(x, y); }
  async tap(x, y) { await this.down(x, y); await this.up(x, y); }
  async frames(n) { await step(this.page, n); this.script.push(`frames ${n}`); }

  async play(ops) {
    for (const o of ops) {
      if (o.op === 'frames') await this.frames(o.n);
      else if (o.op === 'lift') await this.lift();
      else await this[o.op](o.x, o.y);
    }
  }
}
