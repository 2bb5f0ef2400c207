// Keeps the game's files for play without the network. Each build has its own cache, filled
// whole and checked file by file before it is used, and a new build takes over only when a
// page starts (web/page.js asks it to, before it loads anything), so a game never runs half of
// one build and half of another. web/stamp.mjs writes BUILD and FILES.
"use strict";
const BUILD = "@BUILD@";
const FILES = "@FILES@";  // [[path, sha256], ...], paths relative to this file
const CACHE = "triad-" + BUILD;

async function sha256(buffer) {
  const digest = await crypto.subtle.digest("SHA-256", buffer);
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    // Every file fetched and checked first: a server caught between two builds fails the
    // install, and the build in use stays.
    const fetched = await Promise.all(FILES.map(async ([file, hash]) => {
      const response = await fetch(new Request(file, { cache: "reload" }));
      if (!response.ok) throw new Error(`${file}: ${response.status}`);
      const body = await response.clone().arrayBuffer();
      if ((await sha256(body)) !== hash) throw new Error(`${file} is not of build ${BUILD}`);
      return [file, response];
    }));
    const cache = await caches.open(CACHE);
    await Promise.all(fetched.map(([file, response]) => cache.put(file, response)));
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "take-over") event.waitUntil(self.skipWaiting());
  else if (event.data === "build" && event.ports[0]) event.ports[0].postMessage(BUILD);
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys())
      if (key.startsWith("triad-") && key !== CACHE) await caches.delete(key);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page's address carries its options (?battle=...): every address is the same page.
    const hit = request.mode === "navigate" ? await cache.match("./")
                                            : await cache.match(request, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});
