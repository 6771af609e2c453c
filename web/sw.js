// The game's service worker: the first load kept in a cache named for the build, so the page
// starts with no network, and a new build (a new version: scripts/web-stamp hashes the site's
// files into it) replaces the cache at the next visit, the old cache removed.
var kVersion = '';
var kFiles = [];
var kCache = 'wordfuse-' + kVersion;

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(kCache).then(function(cache) { return cache.addAll(kFiles); })
    .then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(n) { return n.indexOf('wordfuse-') === 0 && n !== kCache; })
      .map(function(n) { return caches.delete(n); }));
  }).then(function() { return self.clients.claim(); }));
});

// The site's own files from the cache (the page's flags, ?script, do not make another file),
// anything else from the network.
self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache).then(function(cache) {
    return cache.match(request, {ignoreSearch: true}).then(function(hit) { return hit || fetch(request); });
  }));
});
