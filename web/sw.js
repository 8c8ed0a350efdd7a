// The page's service worker: keeps the whole build, so that after one visit the page starts with
// the network gone. A new build on the server (scripts/web.sh writes its digest below) is fetched
// whole into a cache of its own while the old one serves, and waits: the page then says "A new
// version is ready: reload", and the new build is taken at the next start (or at that reload),
// never a page half of one build and half of the other.
const kVersion = 'BUILD_DIGEST';
const kFiles = BUILD_FILES;
const kCache = `quizdrill-${kVersion}`;

self.addEventListener('install', (event) => {
  event.waitUntil(Promise.all([caches.open(kCache).then((cache) => cache.addAll(kFiles)), answeredByTheBrowser(event)]));
});

// Where the browser can (its service worker static routes), it answers the build's files from this
// version's cache itself, without waking this worker's script for each: every GET of this origin
// without a query (what the cache lacks it fetches from the network, as the handler below does).
// The rest comes to the handler below.
function answeredByTheBrowser(event) {
  if (!event.addRoutes) return null;
  const { protocol, hostname, port } = location;
  return event.addRoutes({
    condition: { urlPattern: new URLPattern({ protocol: protocol.slice(0, -1), hostname, port, search: '' }), requestMethod: 'GET' },
    source: { cacheName: kCache },
  }).catch((e) => console.warn(`QUIZ DRILL's service worker answers every file itself: ${e?.message ?? e}`));
}

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('quizdrill-') && name !== kCache) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page's "reload" on a new version.
self.addEventListener('message', (event) => {
  if (event.data === 'take-new-version') self.skipWaiting();
});

// Every answer comes from the build's cache, opened once for all of them. Only an address with a
// query (the page's own, say ?paper=a4) needs the slower lookup that ignores it.
let kept = null;
self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== location.origin) return;
  kept ??= caches.open(kCache);
  event.respondWith(kept.then((cache) => cache.match(request, { ignoreSearch: url.search !== '' }))
    .then((answer) => answer ?? fetch(request)));
});
