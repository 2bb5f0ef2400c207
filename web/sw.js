// Keeps the game's files for play without the network. Each build has its own cache, filled
// whole and checked file by file before it is used, and takes over as soon as it is whole:
// the next start of the page is of the new build. A page keeps to the build it started with:
// the page served from a cache names its build (a meta element and its script's address), and
// every file it asks for afterwards names it too (?build=), so a build that takes over while
// a page loads never mixes into it. web/stamp.mjs writes BUILD and FILES.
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
      const body = await response.arrayBuffer();
      if ((await sha256(body)) !== hash) throw new Error(`${file} is not of build ${BUILD}`);
      const type = response.headers.get("Content-Type") || "application/octet-stream";
      return [file, new Response(body, { headers: { "Content-Type": type } })];
    }));
    const cache = await caches.open(CACHE);
    await Promise.all(fetched.map(([file, response]) => cache.put(file, response)));
    await self.skipWaiting();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "build" && event.ports[0]) event.ports[0].postMessage(BUILD);
});

// The build before this one stays for the pages that started with it; older ones go.
self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const builds = (await caches.keys()).filter((k) => k.startsWith("triad-") && k !== CACHE);
    for (const key of builds.slice(0, -1)) await caches.delete(key);
    await self.clients.claim();
  })());
});

async function page() {
  const hit = await (await caches.open(CACHE)).match("./");
  if (!hit) return null;
  const text = (await hit.text())
    .replace("<head>", `<head>\n<meta name="triad-build" content="${BUILD}">`)
    .replace(/(src|href)="(page\.js|triad\.js|triad\.wasm|triad\.data)"/g, `$1="$2?build=${BUILD}"`);
  return new Response(text, { headers: { "Content-Type": "text/html; charset=utf-8" } });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== location.origin) return;
  event.respondWith((async () => {
    // The page's address carries its options (?battle=...): every address is the same page.
    if (request.mode === "navigate") return (await page()) || fetch(request);
    const build = url.searchParams.get("build");
    const cache = build && (await caches.has("triad-" + build)) ? "triad-" + build : CACHE;
    return (await (await caches.open(cache)).match(request, { ignoreSearch: true })) || fetch(request);
  })());
});
