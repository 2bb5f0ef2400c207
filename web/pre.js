// Runs inside the game's module, where FS and IDBFS are in scope. The data folder /data lives
// in memory and is kept in the browser's IndexedDB: it is filled from there before main() reads
// the save, and copied back after every save. One IndexedDB transaction carries a copy, so a
// copy cut short leaves the previous one whole; the save itself is complete in memory before
// the copy starts (written to a temporary file and renamed).
Module.preRun = Module.preRun || [];
// The canvas keeps its pixels between frames, so a frame draws only what changed on it
// (src/front/web asks the context whether the browser agreed).
Module.preRun.push(function () {
  if (typeof EGL === "object" && EGL.contextAttributes) EGL.contextAttributes.preserveDrawingBuffer = true;
});
Module.preRun.push(function () {
  FS.mkdir("/data");
  if (!Module.triadStorage) return;  // the page found no IndexedDB: progress stays in memory
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("triad-data");
  FS.syncfs(true, function (err) {
    if (err) Module.triadStorageFailed(String(err && err.message || err));
    removeRunDependency("triad-data");
  });
});

(function () {
  var copying = false, again = false;
  Module.triadSync = function () {
    if (!Module.triadStorage) return;
    // One copy at a time; saves made meanwhile go in the next one.
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) Module.triadStorageFailed(String(err && err.message || err));
      else if (Module.triadEvent) Module.triadEvent("stored", "");
      if (again) {
        again = false;
        Module.triadSync();
      }
    });
  };
})();
