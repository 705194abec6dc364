// Keeps one build of the game whole, so that after one visit it starts and
// plays with the network off. The build writes the version (a hash of its
// file list) and the list: every file but the page carries its content's
// hash in its name, so any copy of it is the right one. A new build is a
// new worker, a new cache, and new names.
const CACHE = 'kelmora-@VERSION@';
const FILES = @FILES@;

// The page must be this build's own: the copy the browser just loaded if it
// is (the page names its version), under the address it was opened by
// (with its ?seed=, say), else one fetched past the browser's cache (a
// server that sends only Last-Modified lets the browser keep an old copy);
// refused if the server already has another build, to be tried again on the
// next visit. The other files were fetched by the page a moment ago, so the
// browser's cache gives them without the network.
async function thisBuildsPage() {
  const opened = (await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
    .map((client) => client.url).filter((url) => url.startsWith(self.registration.scope));
  const tries = opened.map((url) => [url, 'force-cache'])
    .concat([['./', 'force-cache'], ['index.html', 'force-cache'], ['index.html', 'no-cache']]);
  for (const [url, mode] of tries) {
    const response = await fetch(url, { cache: mode });
    if (response.ok && (await response.clone().text()).includes(`"version":"${CACHE.slice(8)}"`)) return response;
  }
  throw new Error('the server has another build of the page');
}

async function fillCache() {
  const cache = await caches.open(CACHE);
  await cache.put('index.html', await thisBuildsPage());
  await Promise.all(FILES.map(async (name) => {
    const response = await fetch(name, { cache: 'force-cache' });
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    await cache.put(name, response);
  }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(fillCache().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('kelmora-') && n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// The page from the network when there is one (revalidated, so a new build
// shows on the next load), else this build's copy. Every other file from the
// cache first: its name says which build it belongs to.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(new Request(request, { cache: 'no-cache' })).catch(() =>
      caches.open(CACHE).then((cache) => cache.match('index.html'))));
    return;
  }
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
