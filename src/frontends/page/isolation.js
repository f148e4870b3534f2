// The page's service worker: keeps the site's files of this build, so that the page starts
// without the network after one visit, and gives every response the headers that isolate the
// page from other origins, which threads need, where the host does not send them itself.
'use strict';

// Written in by the build: its id, a hash of the site's files, and those files.
const BUILD = '@BUILD@';
const SITE_FILES = ['@SITE_FILES@'];
const CACHE_PREFIX = 'mandelbrot-';
const CACHE = CACHE_PREFIX + BUILD;

// Every file of every edition at once: which edition a page runs is known only in the page,
// and may change with the host. The files come from the host, not the browser's HTTP cache,
// which may still hold an older build's.
self.addEventListener('install', event => event.waitUntil(
    caches.open(CACHE)
        .then(cache => cache.addAll(SITE_FILES.map(file => new Request(file, {cache: 'reload'}))))
        .then(() => self.skipWaiting())));

// Caches of older builds go once this one takes over; other caches of the origin stay.
self.addEventListener('activate', event => event.waitUntil(
    caches.keys()
        .then(keys => Promise.all(keys.filter(key => key.startsWith(CACHE_PREFIX) && key !== CACHE)
                                      .map(key => caches.delete(key))))
        .then(() => self.clients.claim())));

// The cache first: it holds the files of one build, which go together, and a new build comes
// with a new worker, whose bytes the browser checks on every visit. A page's link to a
// session is in the address's fragment or query, which does not change the page's file.
function cachedOrFetched(request) {
  if (request.method !== 'GET') return fetch(request);
  return caches.open(CACHE)
      .then(cache => cache.match(request, {ignoreSearch: request.mode === 'navigate'}))
      .then(cached => cached || fetch(request));
}

function isolated(response) {
  if (response.status === 0) return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body,
                      {status: response.status, statusText: response.statusText, headers});
}

self.addEventListener('fetch', event => {
  const request = event.request;
  // Requests the worker may not repeat itself.
  if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
  event.respondWith(cachedOrFetched(request).then(isolated));
});
