// The page's service worker: keeps the game's files, so that after one visit
// the game starts and plays with no network, and puts a new version's files
// in place of the old ones on the visit that finds it.
'use strict';

var version = '@VERSION@';
var files = [@FILES@];
// The small files, fetched when the worker comes; on a first visit the page
// puts the large ones it loaded into the same cache (loader.js). The app's
// icons are kept as the browser asks for them.
var shell = ['index.html', 'manifest.webmanifest', 'icon.png'];
// Sites on one host share the caches: each keeps to those of its own folder.
var prefix = 'zumora ' + self.registration.scope + ' ';
var current = prefix + version;

function Name(url) {
  var scope = self.registration.scope;
  if (url.indexOf(scope) !== 0)
    return null;
  var name = url.slice(scope.length).split(/[?#]/)[0] || 'index.html';
  return files.indexOf(name) >= 0 ? name : null;
}

self.addEventListener('install', function(event) {
  // A new version takes all its files before it takes over: the old ones
  // go when it does.
  var wanted = self.registration.active ? files : shell;
  event.waitUntil(caches.open(current).then(function(cache) {
    return cache.addAll(wanted.map(function(name) { return new Request(name, {cache: 'reload'}); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf(prefix) === 0 && name !== current;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

// The kept file if there is one, else the network's, kept for next time.
self.addEventListener('fetch', function(event) {
  var name = event.request.method === 'GET' ? Name(event.request.url) : null;
  if (!name)
    return;
  event.respondWith(caches.open(current).then(function(cache) {
    return cache.match(name).then(function(kept) {
      return kept || fetch(event.request).then(function(response) {
        // The page reads its copy as it comes, while the cache takes the other.
        if (response.ok)
          event.waitUntil(cache.put(name, response.clone()));
        return response;
      });
    });
  }));
});
