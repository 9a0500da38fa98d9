// Keeps the game's files so it starts without a network after the first visit. The build writes
// its version and its files into the two lines below; a new build therefore means a new worker,
// which the browser fetches in the background, fills a cache of its own with the new files, and
// waits: the page lets it take over at the next start (shell.html), never while a level is played.
const VERSION = "@SC_VERSION@";
const FILES = @SC_FILES@;
const CACHE = "stickcity-" + VERSION;

self.addEventListener("install", (event) => {
  // Revalidated rather than fetched anew: the browser's cache answers for the files it holds.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: "no-cache"})))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("stickcity-") && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The game's start address is its page.
    const key = request.mode === "navigate" && url.pathname === scope.pathname ? "index.html" : request;
    const kept = await cache.match(key, {ignoreSearch: true});
    return kept || fetch(request);
  })());
});
