// The host's services drawn in the page: every link that leaves the game
// waits behind the parental gate; the back key (Escape, the browser's Back)
// asks "Leave the game?", and yes goes back in history.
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

// Presses a dialog button by its label, as the player would.
async function answer(page, label, { leaves = false } = {}) {
  await page.locator('#dialog-buttons button', { hasText: new RegExp(`^${label}$`) }).click();
  if (!leaves) await page.waitForFunction(() => document.getElementById('dialog').hidden);
}

function rightAnswer(text) {
  const [, a, b] = text.match(/(\d+) x (\d+)/);
  return String(Number(a) * Number(b));
}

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

test('the rate and more-games pages open only after a grown-up answers the gate', async () => {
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
      assert.equal(d.buttons.length, 3, 'the gate does not offer three answers');
      await new Promise((r) => setTimeout(r, 300));
      assert.equal(opened.length, 0, `${button} opened a page before the gate was answered`);

      const wrong = d.buttons.find((b) => b !== rightAnswer(d.text));
      await answer(page, wrong);
      await new Promise((r) => setTimeout(r, 300));
      assert.equal(opened.length, 0, `${button} opened a page after a wrong answer`);

      await step(page, 70);  // the panel's buttons take a second before they answer again
      await press(game, button);
      await waitForDialog(page);
      d = await dialog(page);
      const popup = ctx.waitForEvent('page');
      await answer(page, rightAnswer(d.text));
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
    await answer(page, rightAnswer(d.text));
    await page.waitForFunction(() => window.sharedData !== undefined);
    assert.match((await page.evaluate(() => window.sharedData)).url, /details\?id=org\.kelmora\.game/,
                 'the shared link is not the game\'s');

    // A browser without it: the link is copied.
    await page.evaluate(() => { delete navigator.share; delete Navigator.prototype.share; });
    await step(page, 70);
    await press(game, 'shareButton');
    await waitForDialog(page);
    d = await dialog(page);
    await answer(page, rightAnswer(d.text));
    await page.waitForFunction(() => !document.getElementById('toast').hidden);
    assert.equal(await page.textContent('#toast'), 'Link copied');
    assert.match(await page.evaluate(() => navigator.clipboard.readText()), /details\?id=org\.kelmora\.game/,
                 'the copied link is not the game\'s');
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

    await page.goBack({ waitUntil: 'commit' }).catch(() => {});
    await waitForDialog(page);
    assert.equal((await dialog(page)).text, 'Leave the game?', 'the browser\'s Back did not ask to leave');
    assert.ok(page.url().startsWith(env.site.url + '?'), 'Back left the game before the dialog was answered');
    await answer(page, 'Yes', { leaves: true });
    await page.waitForURL(/sw\.js$/, { timeout: 5000 });
  } finally {
    await ctx.close();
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
