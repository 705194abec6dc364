// After one visit the game starts and plays with the network off: the
// service worker keeps the page, the code and the whole asset pack.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { audioState, centreOf, dump, kPhone, nodeOf, openBrowser, openGame, pressStart } from './game_page.mjs';
import { Pointer } from './gestures.mjs';
import { siteDir, workerFiles } from './browser.mjs';

let env;
before(async () => { env = await openBrowser(); });
after(async () => env && env.close());

test('after one visit a reload with the network off starts and plays', async () => {
  const { ctx, page, log } = await openGame(env, kPhone, 'seed=1&frames=manual');
  try {
    // The first visit: the worker installs, keeps every file, and takes the page.
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller)
        await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
    });
    const kept = await page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names.find((n) => n.startsWith('kelmora-')));
      return (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1));
    });
    for (const f of workerFiles(siteDir))
      assert.ok(kept.includes(f), `the offline cache lacks ${f}`);

    // The network goes away entirely: the server is closed and the browser offline.
    await env.site.close();
    await ctx.setOffline(true);
    const servedBefore = env.site.served.length;
    await page.reload();
    await page.waitForFunction(() => window.kelmoraReady === true, null, { timeout: 30000 });
    assert.equal(env.site.served.length, servedBefore, 'the reload reached the server');

    await pressStart(page);
    const finger = new Pointer(page, 'touch');
    await finger.frames(150);
    let scene = await dump(page);
    assert.equal(scene.scene, 'Main_Screen', 'offline, the game did not start on the title');
    const play = centreOf(nodeOf(scene, 'playButton'));
    await finger.tap(play.x, play.y);
    await finger.frames(150);
    scene = await dump(page);
    assert.equal(scene.scene, 'Level_Screen', 'offline, Play did not lead to the selection screen');
    await page.waitForFunction(() => Module.kelmoraAudio.state().music.playing, null, { timeout: 5000 });
    assert.equal((await audioState(page)).music.path, '/pack/mainmenu.mp3', 'offline, the music does not play');
    assert.deepEqual(log.errors, [], 'the page logged errors');
  } finally {
    await ctx.close();
  }
});
