// Keeps the pages for use without a network: every answer from the server is kept, and the kept
// one is used when the server cannot be reached. The newest from the server always wins.
const CACHE = 'kalvanor';
// The evaluation's worker is kept too where the site has it.
const PAGES = ['./', 'index.html', 'simulator.js', 'simulator.wasm', 'printer_setup.html',
  'printer_setup.js', 'printer_setup.wasm', 'kalvanor.svg', 'manifest.webmanifest',
  'evaluation_worker.js', 'evaluation_worker.wasm'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => Promise.all(
    PAGES.map((page) => cache.add(page).catch(() => {})))));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true })
    .then((kept) => kept || Response.error())));
});
