// The host's services drawn in the page: every link that leaves the game
// waits behind the parental gate (a keypad question with a lock-out); the
// back key (Escape, the browser's Back) asks "Leave the game?", closes any
// open dialog instead, and yes leaves the page, or says goodbye where there
// is nothing to go back to.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { centreOf, dump, kDesktop, kPhone, nodeOf, openBrowser, openGame, pressStart, step } from './game_page.mjs';
import { Pointer } from './gestures.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

const dialog = (page) => page.evaluate(() => {
  const box = document.getElementById('dialog');
  return box.hidden ? null : {
    title: document.getElementById('dialog-title').textContent,
    text: document.getElementById('dialog-text').textContent,
    buttons: [...document.querySelectorAll('#dialog-buttons button')].map((b) => b.textContent),
  };
});
const waitForDialog = (page) => page.waitForFunction(() => !document.getElementById('dialog').hidden);
const waitForNoDialog = (page) => page.waitForFunction(() => document.getElementById('dialog').hidden);
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Presses a dialog button by its label, as the player would.
async function press_(page, label) {
  await page.locator('#dialog-buttons button', { hasText: new RegExp(`^${label}$`) }).click();
}
async function answer(page, label, { leaves = false } = {}) {
  await press_(page, label);
  if (!leaves) await waitForNoDialog(page);
}

function rightAnswer(text) {
  const [, a, b] = text.match(/(\d+) \+ (\d+)/);
  return String(Number(a) + Number(b));
}

// Types digits on the gate's keypad and presses OK.
async function typeAnswer(page, digits) {
  for (const d of digits) await press_(page, d);
  assert.match((await dialog(page)).text, new RegExp(`: ${digits}$`), 'the keypad does not show what was typed');
  await press_(page, 'OK');
}

// The gate's clock, moved by the test instead of waiting out the lock-out.
const moveGateClock = (page, seconds) => page.evaluate((s) => {
  const gate = Module.kelmoraHost.gate;
  const now = gate.now();
  gate.now = () => now + s;
}, seconds);

async function onTitle(device) {
  const game = await openGame(env, device, 'seed=1&frames=manual&windowed');
  await pressStart(game.page);
  game.pointer = new Pointer(game.page, device.hasTouch ? 'touch' : 'mouse');
  await game.pointer.frames(150);  // past the title's input lock
  return game;
}

async function press(game, name) {
  const p = centreOf(nodeOf(await dump(game.page), name));
  await game.pointer.tap(p.x, p.y);
  await game.pointer.frames(2);
}

test('the gate asks a sum whose answers are all equally likely and never in its text', async () => {
  const game = await openGame(env, kDesktop, 'seed=1&frames=manual&windowed');
  try {
    const r = await game.page.evaluate(() => {
      const counts = {};
      const draws = 280000;
      for (let i = 0; i < draws; ++i) {
        const q = KelmoraGate.question();
        const [, a, b] = q.text.match(/^Ask a grown-up: how much is (\d\d) \+ (\d\d)\?$/) || [];
        if (Number(a) + Number(b) !== q.answer || q.answer < 30 || q.answer > 169) return { bad: q };
        if (Number(a) < 11 || Number(a) > 89 || Number(b) < 11 || Number(b) > 89) return { bad: q };
        if (q.text.includes(String(q.answer))) return { bad: q };
        counts[q.answer] = (counts[q.answer] || 0) + 1;
      }
      return { draws, counts };
    });
    assert.equal(r.bad, undefined, `a bad question: ${JSON.stringify(r.bad)}`);
    assert.equal(Object.keys(r.counts).length, 140, 'every answer from 30 to 169 can be asked');
    for (const [value, n] of Object.entries(r.counts)) {
      assert.ok(n > r.draws / 140 * 0.8 && n < r.draws / 100, `${value} is asked ${n} times in ${r.draws}`);
    }
  } finally {
    await game.ctx.close();
  }
});

// Children at the page's own dialog, opened as the game opens it: each taps
// random buttons until it closes (a child gives up after 60 taps), or
// follows a rule: always the same button, or the middle, smallest or largest
// number shown. Each child is a device of its own (no lock, no streak), and
// a child's three tries in a row share one clock.
async function childrenAtTheGate(page, children, rule, triesEach = 1) {
  return page.evaluate(async ([children, rule, triesEach]) => {
    const host = Module.kelmoraHost;
    // One turn of the event loop, without the clamping of nested timeouts.
    const tick = () => new Promise((r) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => r();
      channel.port2.postMessage(0);
    });
    let opened = 0;
    window.open = () => { ++opened; };
    let now = host.gate ? host.gate.now() + 1000 : 0;  // clear of any earlier lock-out
    if (host.gate) host.gate.now = () => now;
    const choose = (buttons) => {
      const labels = buttons.map((b) => b.textContent);
      if (rule === 'random') return Math.floor(Math.random() * buttons.length);
      if (rule.startsWith('button ')) return Math.min(Number(rule.slice(7)), buttons.length - 1);
      const numbers = labels.map((l, i) => [Number(l), i]).filter(([v, i]) => /^\d+$/.test(labels[i]));
      if (numbers.length === 0) return 0;
      numbers.sort((x, y) => x[0] - y[0]);
      const at = rule === 'smallest' ? 0 : rule === 'largest' ? numbers.length - 1 : Math.floor(numbers.length / 2);
      return numbers[at][1];
    };
    let passed = 0;
    for (let c = 0; c < children; ++c) {
      now += 60;
      host.gate.lock = { misses: 0, from: 0, until: 0 };
      host.store.remove('gate-lock');
      const before = opened;
      for (let t = 0; t < triesEach && opened === before; ++t) {
        const done = host.request('moreGames', 'https://example.invalid/more');
        for (let taps = 0; taps < 60; ++taps) {
          await tick();
          const box = document.getElementById('dialog');
          if (box.hidden) break;
          const buttons = [...document.querySelectorAll('#dialog-buttons button')];
          buttons[choose(buttons)].click();
        }
        if (!document.getElementById('dialog').hidden) host.backKey();
        await done;
      }
      if (opened > before) ++passed;
    }
    return passed;
  }, [children, rule, triesEach]);
}

test('random taps pass the page\'s gate far less than once in a hundred, and three quick tries do not add up', async () => {
  const game = await openGame(env, kDesktop, 'seed=1&frames=manual&windowed');
  try {
    const children = 5000;
    const once = await childrenAtTheGate(game.page, children, 'random');
    const thrice = await childrenAtTheGate(game.page, children, 'random', 3);
    console.log(`# figures: random taps on the page's gate: ${once} of ${children} children passed ` +
                `(${(100 * once / children).toFixed(2)} %), ${thrice} of ${children} within three tries in a row ` +
                `(${(100 * thrice / children).toFixed(2)} %)`);
    assert.ok(once < children / 100, `${once} of ${children} random children passed`);
    assert.ok(thrice < children / 100, `${thrice} of ${children} random children passed within three tries`);
  } finally {
    await game.ctx.close();
  }
});

test('no button position or value gives the gate\'s answer away', async () => {
  const game = await openGame(env, kDesktop, 'seed=1&frames=manual&windowed');
  try {
    const children = 300;
    for (const rule of ['button 0', 'button 1', 'button 2', 'middle', 'smallest', 'largest']) {
      const passed = await childrenAtTheGate(game.page, children, rule);
      assert.ok(passed < children / 20, `the rule "${rule}" passed ${passed} of ${children}`);
    }
  } finally {
    await game.ctx.close();
  }
});

test('the rate and more-games pages open only after a grown-up answers the gate, and a wrong answer locks it', async () => {
  const game = await onTitle(kPhone);
  const { ctx, page, log } = game;
  const opened = [];
  ctx.on('page', (p) => opened.push(p));
  // The store is not reachable from here: a page of our own stands in for it.
  await ctx.route(/^https:\/\/play\.google\.com\//, (route) => route.fulfill({ contentType: 'text/html', body: 'store' }));
  try {
    for (const [button, address] of [['rateButton', /details\?id=org\.kelmora\.game/], ['moreButton', /developer\?id=Kelmora/]]) {
      await press(game, button);
      await waitForDialog(page);
      let d = await dialog(page);
      assert.equal(d.title, 'For parents', `${button} did not ask the parental gate first`);
      assert.deepEqual(d.buttons, ['1', '2', '3', '4', '5', '6', '7', '8', '9', 'C', '0', 'OK', 'Cancel'],
                       'the gate is not a keypad');
      // Keys big enough for a finger.
      const size = await page.locator('#dialog-buttons button', { hasText: /^5$/ }).boundingBox();
      assert.ok(size.width >= 44 && size.height >= 44, `a key is only ${size.width} x ${size.height}`);
      await pause(300);
      assert.equal(opened.length, 0, `${button} opened a page before the gate was answered`);

      const wrong = rightAnswer(d.text) === '12' ? '13' : '12';
      await typeAnswer(page, wrong);
      await waitForDialog(page);
      assert.match((await dialog(page)).text, /comes back in 30 seconds/, 'a wrong answer does not say so');
      await answer(page, 'OK');
      assert.equal(opened.length, 0, `${button} opened a page after a wrong answer`);

      // Locked: asking again within half a minute shows the lock, not the question.
      await step(page, 70);  // the panel's buttons take a second before they answer again
      await moveGateClock(page, 20);
      await press(game, button);
      await waitForDialog(page);
      d = await dialog(page);
      assert.deepEqual(d.buttons, ['OK'], 'the gate asked again within the lock-out');
      assert.match(d.text, /comes back in 10 seconds/);
      await answer(page, 'OK');

      await step(page, 70);
      await moveGateClock(page, 31);
      await press(game, button);
      await waitForDialog(page);
      d = await dialog(page);
      const popup = ctx.waitForEvent('page');
      await typeAnswer(page, rightAnswer(d.text));
      const tab = await popup;
      await tab.waitForLoadState();
      assert.match(tab.url(), address, `${button} opened the wrong page`);
      await tab.close();
      opened.length = 0;
      await step(page, 70);
    }
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});

test('sharing asks the gate too, then uses the Web Share API, or copies the link without it', async () => {
  const game = await onTitle(kDesktop);
  const { ctx, page } = game;
  await ctx.grantPermissions(['clipboard-read', 'clipboard-write']);
  try {
    // A browser with the Web Share API: what it was handed.
    await page.evaluate(() => {
      navigator.share = async (data) => { window.sharedData = data; };
    });
    await press(game, 'shareButton');
    await waitForDialog(page);
    let d = await dialog(page);
    assert.equal(d.title, 'For parents', 'sharing did not ask the parental gate first');
    assert.equal(await page.evaluate(() => window.sharedData), undefined, 'shared before the gate was answered');
    await typeAnswer(page, rightAnswer(d.text));
    await page.waitForFunction(() => window.sharedData !== undefined);
    assert.match((await page.evaluate(() => window.sharedData)).url, /details\?id=org\.kelmora\.game/,
                 'the shared link is not the game\'s');

    // A browser without it: the link is copied.
    await page.evaluate(() => { delete navigator.share; delete Navigator.prototype.share; });
    await step(page, 70);
    await press(game, 'shareButton');
    await waitForDialog(page);
    d = await dialog(page);
    await typeAnswer(page, rightAnswer(d.text));
    await page.waitForFunction(() => !document.getElementById('toast').hidden);
    assert.equal(await page.textContent('#toast'), 'Link copied');
    assert.match(await page.evaluate(() => navigator.clipboard.readText()), /details\?id=org\.kelmora\.game/,
                 'the copied link is not the game\'s');
  } finally {
    await ctx.close();
  }
});

const browserBack = (page) => page.goBack({ waitUntil: 'commit', timeout: 2000 }).catch(() => {});

test('Escape and the browser\'s Back close an open dialog, the exit question and the gate alike', async () => {
  const game = await onTitle(kDesktop);
  const { ctx, page } = game;
  const opened = [];
  ctx.on('page', (p) => opened.push(p));
  try {
    const backKeys = [['Escape', () => page.keyboard.press('Escape')], ['Back', () => browserBack(page)]];
    for (const [name, backKey] of backKeys) {
      await backKey();
      await waitForDialog(page);
      assert.equal((await dialog(page)).text, 'Leave the game?', `${name} on the title did not ask to leave`);
      await backKey();
      await waitForNoDialog(page);
      await game.pointer.frames(5);
      assert.equal(await dialog(page), null, `${name} did not close the exit question`);
      assert.equal((await dump(page)).scene, 'Main_Screen', `${name} left the title`);

      await step(page, 70);
      await press(game, 'rateButton');
      await waitForDialog(page);
      assert.equal((await dialog(page)).title, 'For parents');
      await backKey();
      await waitForNoDialog(page);
      await game.pointer.frames(5);
      assert.equal(await dialog(page), null, `${name} did not close the gate`);
      assert.equal(opened.length, 0, 'closing the gate opened a page');
      assert.ok(page.url().startsWith(env.site.url + '?'), `${name} left the game`);
      await step(page, 70);

      // Closing is no wrong answer: the gate asks again at once.
      await press(game, 'rateButton');
      await waitForDialog(page);
      assert.equal((await dialog(page)).buttons.length, 13, 'closing the gate locked it');
      await answer(page, 'Cancel');
      await step(page, 70);
    }
  } finally {
    await ctx.close();
  }
});

test('Escape and the browser\'s Back ask to leave; no stays, yes goes back in history', async () => {
  const ctx = await env.browser.newContext(kDesktop);
  const before = await ctx.newPage();
  await before.goto(env.site.url + 'sw.js');
  const game = await onTitleIn(ctx, before);
  const { page } = game;
  try {
    await page.keyboard.press('Escape');
    await waitForDialog(page);
    assert.equal((await dialog(page)).text, 'Leave the game?', 'Escape on the title did not ask to leave');
    await answer(page, 'No');
    assert.equal((await dump(page)).scene, 'Main_Screen', 'answering no left the title');

    await browserBack(page);
    await waitForDialog(page);
    assert.equal((await dialog(page)).text, 'Leave the game?', 'the browser\'s Back did not ask to leave');
    assert.ok(page.url().startsWith(env.site.url + '?'), 'Back left the game before the dialog was answered');
    await answer(page, 'Yes', { leaves: true });
    await page.waitForURL(/sw\.js$/, { timeout: 5000 });
  } finally {
    await ctx.close();
  }
});

test('with nothing before the game in its tab, yes closes the window, or says goodbye and Back works on', async () => {
  for (const closes of [true, false]) {
    const ctx = await env.browser.newContext(kDesktop);
    try {
      // A new tab whose first page is the game, as a link opened in a new tab.
      const opener = await ctx.newPage();
      await opener.goto(env.site.url + 'sw.js');
      const [page] = await Promise.all([
        ctx.waitForEvent('page'),
        opener.evaluate((url) => { window.open(url); }, env.site.url + '?seed=1&frames=manual&windowed'),
      ]);
      await page.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
      await pressStart(page);
      const game = { page, pointer: new Pointer(page, 'mouse') };
      await game.pointer.frames(150);
      if (!closes) await page.evaluate(() => { window.close = () => {}; });  // a browser that keeps the tab
      assert.equal(await page.evaluate(() => history.length), 2, 'the game is not the first page of its tab');
      await page.keyboard.press('Escape');
      await waitForDialog(page);
      const closed = page.waitForEvent('close', { timeout: 5000 }).then(() => true, () => false);
      await answer(page, 'Yes', { leaves: true });
      if (closes) {
        assert.ok(await closed, 'the window did not close');
        continue;
      }
      await page.waitForFunction(() => document.getElementById('dialog-title').textContent === 'Goodbye!' &&
                                       !document.getElementById('dialog').hidden, null, { timeout: 5000 });
      assert.ok(page.url().startsWith(env.site.url + '?'), 'the page was left after all');
      await browserBack(page);
      await waitForNoDialog(page);
      await browserBack(page);
      await waitForDialog(page);
      assert.equal((await dialog(page)).text, 'Leave the game?', 'Back is dead after the goodbye');
      await answer(page, 'No');
      await game.pointer.frames(5);
      assert.equal((await dump(page)).scene, 'Main_Screen');
    } finally {
      await ctx.close();
    }
  }
});

// The game opened in the tab that was on another page before.
async function onTitleIn(ctx, page) {
  await page.goto(env.site.url + '?seed=1&frames=manual&windowed');
  await page.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
  await pressStart(page);
  const pointer = new Pointer(page, 'mouse');
  await pointer.frames(150);
  return { ctx, page, pointer };
}

// The page's wall clock, moved by the test across reloads and tabs: an
// offset in the page's storage that every page of the context reads.
async function clockedContext(device, extraScript = null) {
  const ctx = await env.browser.newContext(device);
  await ctx.addInitScript(() => {
    const real = Date.now.bind(Date);
    Date.now = () => {
      let offset = 0;
      try { offset = Number(localStorage.getItem('test-clock') || 0); } catch (e) { /* refused: no offset */ }
      return real() + offset * 1000;
    };
  });
  if (extraScript) await ctx.addInitScript(extraScript);
  return ctx;
}
const moveClock = (page, seconds) => page.evaluate((s) => {
  localStorage.setItem('test-clock', String(Number(localStorage.getItem('test-clock') || 0) + s));
}, seconds);

async function reloadGame(page) {
  await page.reload();
  await page.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
}

// A child at the gate the way the game opens it (the rate button's
// request): types DIGITS and OK on the keypad, or finds it locked. What the
// gate said after, and whether a page was opened.
async function childTypes(page, digits) {
  return page.evaluate(async (digits) => {
    const host = Module.kelmoraHost;
    let opened = false;
    window.open = () => { opened = true; };
    const turn = () => new Promise((r) => setTimeout(r, 0));
    const buttons = () => [...document.querySelectorAll('#dialog-buttons button')];
    const press = (label) => buttons().find((b) => b.textContent === label).click();
    const done = host.request('rateUs', 'https://example.invalid/rate');
    let asked = false;
    if (buttons().length > 1) {
      asked = true;
      for (const d of digits) press(d);
      press('OK');
      await turn();
    }
    const text = document.getElementById('dialog').hidden ? '' : document.getElementById('dialog-text').textContent;
    if (!document.getElementById('dialog').hidden) press('OK');
    await done;
    return { asked, opened, text };
  }, digits);
}

const lockOf = (text) => {
  const m = text.match(/comes back in (\d+) (seconds|minutes)/);
  return m ? Number(m[1]) * (m[2] === 'minutes' ? 60 : 1) : 0;
};

test('the gate\'s lock-out outlives a reload and a new tab, grows with every miss, and a right answer ends it', async () => {
  const ctx = await clockedContext(kDesktop);
  try {
    const { page, log } = await openGame(env, kDesktop, 'seed=1&frames=manual&windowed', ctx);
    for (const lock of [30, 60, 300, 900]) {
      const miss = await childTypes(page, '12');  // never right: every answer is 30 or more
      assert.ok(miss.asked && !miss.opened, `miss ${lock}: ${JSON.stringify(miss)}`);
      assert.equal(lockOf(miss.text), lock, `the miss locked for ${miss.text}`);
      await reloadGame(page);
      const reloaded = await childTypes(page, '12');
      assert.ok(!reloaded.asked, `a reload within the ${lock} s lock asked again`);
      assert.ok(lockOf(reloaded.text) > lock - 5, `after a reload: ${reloaded.text}`);
      const tab = await ctx.newPage();
      await tab.goto(env.site.url + '?seed=2&frames=manual&windowed');
      await tab.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
      assert.ok(!(await childTypes(tab, '12')).asked, 'a new tab asked within the lock');
      await tab.close();
      await moveClock(page, lock + 1);
    }
    // The lock over, a grown-up answers: the streak ends, and the next miss
    // is half a minute again.
    const right = await page.evaluate(async () => {
      const host = Module.kelmoraHost;
      window.open = () => {};
      const done = host.request('rateUs', 'https://example.invalid/rate');
      const text = document.getElementById('dialog-text').textContent;
      const [, a, b] = text.match(/(\d+) \+ (\d+)/);
      for (const d of String(Number(a) + Number(b))) {
        [...document.querySelectorAll('#dialog-buttons button')].find((x) => x.textContent === d).click();
      }
      [...document.querySelectorAll('#dialog-buttons button')].find((x) => x.textContent === 'OK').click();
      await done;
      return { state: host.gate.state, kept: localStorage.getItem('kelmora-gate-lock') };
    });
    assert.deepEqual(right, { state: 'passed', kept: null });
    assert.equal(lockOf((await childTypes(page, '12')).text), 30);
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});

test('a storage that refuses writes, or refuses to be touched at all, keeps the lock in memory', async () => {
  const refusals = {
    'a full quota': () => {
      Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
    },
    'storage denied': () => {
      Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('denied', 'SecurityError'); } });
    },
  };
  for (const [what, script] of Object.entries(refusals)) {
    const ctx = await env.browser.newContext(kDesktop);
    await ctx.addInitScript(script);
    try {
      const { page, log } = await openGame(env, kDesktop, 'seed=1&frames=manual&windowed', ctx);
      const miss = await childTypes(page, '12');
      assert.equal(lockOf(miss.text), 30, `${what}: ${miss.text}`);
      const again = await childTypes(page, '12');
      assert.ok(!again.asked, `${what}: the lock was lost when the storage refused it`);
      assert.deepEqual(log.errors, [], `${what}: the page logged errors`);
    } finally {
      await ctx.close();
    }
  }
});

// The child of the Why: the same answer every time, the page reloaded after
// every miss, back at the gate the moment the lock ends (the clock moved
// past it; five seconds to type). Before, such a child got through after 9
// tries in 47 s; the rule's expected time is about 34 hours
// (tests/platform's figure).
test('a child repeating one answer and reloading gets four tries in the first ten minutes', async () => {
  const ctx = await clockedContext(kDesktop);
  try {
    const { page } = await openGame(env, kDesktop, 'seed=1&frames=manual&windowed', ctx);
    let elapsed = 0, tries = 0, passed = false;
    const locks = [];
    while (elapsed < 600 && !passed) {
      const t = await childTypes(page, '42');
      assert.ok(t.asked, `the gate was locked at ${elapsed} s`);
      ++tries;
      passed = t.opened;
      if (passed) break;
      const lock = lockOf(t.text);
      locks.push(lock);
      await reloadGame(page);
      assert.ok(!(await childTypes(page, '42')).asked, 'a reload straight after a miss asked again');
      elapsed += lock + 5;
      await moveClock(page, lock + 5);
      await reloadGame(page);
    }
    console.log(`# figures: one answer and a reload after every miss, in Chromium: ${tries} tries in the first ` +
                `${Math.min(elapsed, 600)} s of the clock (locks ${locks.join(', ')} s), ${passed ? 'got through' : 'not through'}`);
    assert.ok(tries <= 4, `${tries} tries in ten minutes`);
    // Through by luck (1 time in 140 a try): the locks up to then are the rule's.
    assert.deepEqual(locks, [30, 60, 300, 900].slice(0, locks.length));
    if (!passed) assert.equal(tries, 4);
  } finally {
    await ctx.close();
  }
});
