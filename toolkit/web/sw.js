// The page's service worker: keeps the game's files, so that after one visit
// the game starts and plays with no network, and puts a new version's files
// in place of the old ones on the visit that finds it. It keeps and serves a
// file only when it is whole, by the size and SHA-256 sum the build wrote
// here; a kept copy that is not is fetched again.
'use strict';

var version = '@VERSION@';
var files = {@FILES@};
// The small files, fetched when the worker comes; on a first visit the page
// hands it the large ones it loaded past it (loader.js), and what it loads
// once the worker serves it is kept as it passes. The app's icons are kept
// as the browser asks for them.
var shell = ['index.html', 'page.css', 'loader.js', 'manifest.webmanifest', 'icon.png'];
// Sites on one host share the caches: each keeps to those of its own folder.
var prefix = 'zumora ' + self.registration.scope + ' ';
var current = prefix + version;

function Name(url) {
  var scope = self.registration.scope;
  if (url.indexOf(scope) !== 0)
    return null;
  var name = url.slice(scope.length).split(/[?#]/)[0] || 'index.html';
  return files.hasOwnProperty(name) ? name : null;
}

function Hex(sum) {
  return Array.prototype.map.call(new Uint8Array(sum), function(byte) {
    return (byte < 16 ? '0' : '') + byte.toString(16);
  }).join('');
}

function Whole(name, bytes) {
  if (bytes.byteLength !== files[name][0])
    return Promise.resolve(false);
  return crypto.subtle.digest('SHA-256', bytes).then(function(sum) { return Hex(sum) === files[name][1]; });
}

// The response's bytes where they are the file whole, else null.
function WholeBytes(name, response) {
  if (!response || !response.ok)
    return Promise.resolve(null);
  return response.arrayBuffer().then(function(bytes) {
    return Whole(name, bytes).then(function(whole) { return whole ? bytes : null; });
  }, function() { return null; });
}

function Keep(cache, name, bytes, type) {
  return cache.put(name, new Response(bytes, {headers: type ? {'Content-Type': type} : {}}));
}

// The file as it is kept, if it is kept whole.
function Kept(cache, name) {
  return cache.match(name).then(function(kept) {
    if (!kept)
      return null;
    var type = kept.headers.get('Content-Type');
    return WholeBytes(name, kept).then(function(bytes) {
      return bytes && new Response(bytes, {headers: type ? {'Content-Type': type} : {}});
    });
  });
}

// The site's file, from the browser's own cache where it holds it whole
// (the page a first visit just loaded); a file that does not come whole
// keeps the worker out.
function Download(cache, name, modes) {
  return fetch(new Request(name, {cache: modes[0]})).then(function(response) {
    var type = response.headers.get('Content-Type');
    return WholeBytes(name, response).then(function(bytes) {
      if (bytes)
        return Keep(cache, name, bytes, type);
      if (modes.length === 1)
        throw new Error(name + ' did not come whole');
      return Download(cache, name, modes.slice(1));
    });
  });
}

// A new version's file: the old version's copy where it is the same, else
// the site's.
function Take(cache, name, modes) {
  return caches.match(name).then(function(old) {
    return WholeBytes(name, old).then(function(bytes) {
      return bytes ? Keep(cache, name, bytes, old.headers.get('Content-Type')) : Download(cache, name, modes);
    });
  });
}

self.addEventListener('install', function(event) {
  // A new version takes all the files the game needs before it takes over:
  // the old ones go when it does.
  var first = !self.registration.active;
  var wanted = first ? shell : Object.keys(files).filter(function(name) { return !/^icon-/.test(name); });
  var modes = first ? ['force-cache', 'reload'] : ['reload'];
  event.waitUntil(caches.open(current).then(function(cache) {
    return Promise.all(wanted.map(function(name) { return Take(cache, name, modes); }));
  }).then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.indexOf(prefix) === 0 && name !== current;
    }).map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

// The page hands over what it loaded before the worker served it; a page
// the worker does not serve yet asks to be.
self.addEventListener('message', function(event) {
  var data = event.data || {};
  if (data.claim) {
    event.waitUntil(self.clients.claim().then(function() { event.source.postMessage('claimed'); }));
  } else if (files.hasOwnProperty(data.keep) && data.bytes instanceof ArrayBuffer) {
    event.waitUntil(caches.open(current).then(function(cache) {
      return Whole(data.keep, data.bytes).then(function(whole) {
        return whole && Keep(cache, data.keep, data.bytes, data.type);
      });
    }));
  }
});

// The kept file if it is whole, else the site's, kept for next time when it
// came whole; the page reads its copy as it comes.
self.addEventListener('fetch', function(event) {
  var name = event.request.method === 'GET' ? Name(event.request.url) : null;
  if (!name)
    return;
  event.respondWith(caches.open(current).then(function(cache) {
    return Kept(cache, name).then(function(kept) {
      return kept || fetch(event.request).then(function(response) {
        var type = response.headers.get('Content-Type');
        event.waitUntil(WholeBytes(name, response.clone()).then(function(bytes) {
          return bytes && Keep(cache, name, bytes, type);
        }));
        return response;
      });
    });
  }));
});
