// The service worker that lets the game start with no network after the first visit. Installing
// it keeps every file of the site (the page, the module, every resource) in a cache named after
// the build (the page has put the resources it fetched there already); the page's requests are then answered from that cache first and from the network
// only for what it lacks. A new build is a new cache, and the old one is removed once the new
// worker takes over.
'use strict';

const VERSION = '@SITE_VERSION@';
const CACHE = 'tumbleroot-' + VERSION;
const SHELL = ['./', 'index.html', 'page.js', 'page.css', 'tumbleroot.js', 'tumbleroot.wasm', 'files.json',
  'manifest.webmanifest', 'icon-192.png', 'icon-256.png', 'icon-512.png'];

function resourceUrl(name) {
  return 'resources/' + name.split('/').map(encodeURIComponent).join('/');
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(SHELL);
    const files = await (await cache.match('files.json')).json();
    // The page keeps what it fetched on its first visit in this cache; the rest is fetched here.
    // One missing resource must not stop the rest from being kept: each is added on its own.
    await Promise.all(files.first.concat(files.rest).map(async (name) => {
      const url = resourceUrl(name);
      if (await cache.match(url)) return;
      await cache.add(url).catch(() => console.warn('[sw] not kept offline: ' + name));
    }));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('tumbleroot-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

let opened = null;   // the cache, opened once for all the page's requests
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET' || new URL(event.request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await (opened = opened || caches.open(CACHE));
    // The page itself is kept without its query ("?seed=7"); every other file is asked for as kept.
    const kept = await cache.match(event.request, { ignoreSearch: event.request.mode === 'navigate' });
    if (kept) return kept;
    const response = await fetch(event.request);
    if (response.ok) cache.put(event.request, response.clone()).catch(() => {});
    return response;
  })());
});
