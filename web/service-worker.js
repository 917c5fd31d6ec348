// Keeps the files of one build of the game, so it starts without a network: the first load
// when the worker is installed, and each late part of the asset folder (a track's art, the
// cars, the music) once the game has fetched it. The file lists and the version are written in
// by scripts/web/make-site; a new build is a new cache, and the old one is removed once the
// new one is in place. The race service's protocol is never cached: online play needs the
// connection, and the game says so when it is missing.
const version = 'durnholt-@VERSION@';
const files = @FILES@;
const lateFiles = new Set(@LATE_FILES@);

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(version).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('durnholt-') && n !== version).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// A late part fetched from the network goes into the cache on its way to the game.
async function fetchAndKeep(request) {
  const response = await fetch(request);
  const name = new URL(request.url).pathname.split('/').pop();
  if (response.ok && lateFiles.has(name)) {
    const cache = await caches.open(version);
    await cache.put(request, response.clone());
  }
  return response;
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin || url.pathname.includes('/marlok2/')) return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true }).then((kept) => kept || fetchAndKeep(event.request)));
});
