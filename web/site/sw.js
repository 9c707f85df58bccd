// Keeps the page working with the network gone: every file of the site is
// cached at install, and answered from the cache first. A new build has a new
// cache name (scripts/web writes it), and the old cache is dropped.
'use strict';
const CACHE = 'morvant-@BUILD@';
const FILES = ['./', 'index.html', 'page.js', 'page.css', 'morvant.js', 'morvant.wasm', 'menu.json', 'dialogs.json',
               'ipam-subset.woff', 'manifest.webmanifest', 'morvant.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('morvant-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request)));
});
