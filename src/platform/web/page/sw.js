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

// The files a page of the game names: its scripts, style sheet, pictures
// and manifest, and in its site listing the code and the pack's parts.
function filesNamedBy(html) {
  const names = new Set();
  for (const [, name] of html.matchAll(/(?:src|href)="([^"]+)"/g))
    if (!/^(data:|[a-z]+:\/\/)/.test(name)) names.add(name);
  const listing = /<script type="application\/json" id="kelmora-site">([\s\S]*?)<\/script>/.exec(html);
  if (!listing) return null;
  const site = JSON.parse(listing[1]);  // its '<\/' is JSON's own escape of '/'
  names.add(site.code.js);
  names.add(site.code.wasm);
  for (const [url] of site.start) names.add(url);
  for (const part of site.parts) names.add(part.url);
  if (site.icon) names.add(site.icon);
  return [...names];
}

// True once every file the page names is on the server. A new build is
// uploaded file by file: until the last has arrived, its page is not
// served, so nobody gets half of it.
async function wholeOnTheServer(html) {
  let names;
  try {
    names = filesNamedBy(html);
  } catch (e) {
    return false;
  }
  if (!names) return false;
  const answers = await Promise.all(names.map((name) =>
    fetch(name, { method: 'HEAD', cache: 'no-store' }).then((r) => r.ok, () => false)));
  return answers.every(Boolean);
}

// The page from the network when there is one (revalidated, so a new build
// shows on the next load) and it is this build's, or another build's that
// the server holds whole; else this build's copy, whole. Every other file
// from the cache first: its name says which build it belongs to.
async function pageFor(request) {
  const cache = await caches.open(CACHE);
  const own = () => cache.match('index.html');
  let response;
  try {
    response = await fetch(new Request(request, { cache: 'no-cache' }));
  } catch (e) {
    return own();
  }
  if (!response.ok) return (await own()) || response;
  const html = await response.clone().text();
  if (html.includes(`"version":"${CACHE.slice(8)}"`)) return response;
  if (await wholeOnTheServer(html)) return response;
  // A build still on its way: the next visit looks again (and the browser
  // tries its worker again, which installs only once every file is in).
  return (await own()) || response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(pageFor(request));
    return;
  }
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => hit || fetch(request))));
});
