// The game's calls into the page (see src/front/web/WebFront.cpp and src/state/save/SaveFile.cpp).
mergeInto(LibraryManager.library, {
  // A save was written: copy the data folder to IndexedDB (web/pre.js).
  triad_file_saved: function (path) {
    if (Module.triadSync) Module.triadSync(UTF8ToString(path));
  },
  // SDL's audio calls these runtime helpers, which emscripten links in only for its own SDL
  // port; the game always links this function, so they come along with it.
  triad_page_event__deps: ["$autoResumeAudioContext", "$dynCall"],
  // What the game tells the page: "started", "scene", "dump", "scriptEnded", "failed", "quit".
  triad_page_event: function (what, text) {
    if (Module.triadEvent) Module.triadEvent(UTF8ToString(what), UTF8ToString(text));
  },
  // Whether the canvas's WebGL context keeps its pixels after a frame (web/pre.js asks it to).
  triad_canvas_keeps__deps: ["$GL"],
  triad_canvas_keeps: function () {
    var ctx = GL.currentContext && GL.currentContext.GLctx;
    return !!(ctx && ctx.getContextAttributes && ctx.getContextAttributes().preserveDrawingBuffer);
  },
  triad_open_url: function (url) {
    window.open(UTF8ToString(url), "_blank", "noopener");
    return true;
  },
});
