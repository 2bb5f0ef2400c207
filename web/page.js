// The page around the game: checks what the browser can do, shows the loading bar, turns the
// address into the game's command line, keeps the data folder in IndexedDB (web/pre.js),
// unlocks the audio on the first touch, pauses the game while the page is hidden, keeps the
// game for play without the network (web/sw.js), offers to install it once a battle has been
// played, and offers the automation interface window.triad.
//
// Address parameters (all optional):
//   scene=MENU  battle=0&party=1,2,3  seed=N   as the game's command line
//   script=TEXT   an automation script (docs/automation.md), lines separated by newlines
//   speed=N       frames of the script per animation frame (default 1)
"use strict";

(function () {
  // The page's own words, in English and Spanish from the catalogue (web/words.mjs writes them
  // in), shown in the player's language: the game's once it has told it, else the one it told
  // on an earlier visit, else the browser's.
  var pageWords = {};  // the page's words, written in by web/words.mjs
  var toldLanguage = "";
  function pageLanguage() {
    if (toldLanguage) return toldLanguage;
    var kept = null;
    try { kept = localStorage.getItem("triad.language"); } catch (e) { kept = null; }
    if (kept === "en" || kept === "es") return kept;
    return /^es\b/i.test(navigator.language || "") ? "es" : "en";
  }
  function say(key) {
    return (pageWords[pageLanguage()] || {})[key] || (pageWords.en || {})[key] || key;
  }
  function languageTold(language) {
    if (language !== "en" && language !== "es") return;
    toldLanguage = language;
    document.documentElement.lang = language;
    try { localStorage.setItem("triad.language", language); } catch (e) { /* not kept */ }
  }
  // The page's texts at the player's text size (the game's setting, told by the game, or the
  // one it told on an earlier visit): index.html sizes them by --text-scale.
  var textScale = 1;
  function showTextScale(scale) {
    if (!(scale >= 1 && scale <= 2)) return false;
    textScale = scale;
    document.documentElement.style.setProperty("--text-scale", String(scale));
    return true;
  }
  function textScaleTold(scale) {
    if (!showTextScale(scale)) return;
    triad.textScale = scale;
    try { localStorage.setItem("triad.textScale", String(scale)); } catch (e) { /* not kept */ }
  }
  try { showTextScale(Number(localStorage.getItem("triad.textScale"))); } catch (e) { /* none kept */ }
  var cover = document.getElementById("cover");
  var fill = document.getElementById("fill");
  var statusLine = document.getElementById("status");
  var message = document.getElementById("message");
  var notice = document.getElementById("notice");
  var stderr = [];
  document.documentElement.lang = pageLanguage();
  statusLine.textContent = say("WEB_LOADING");

  function fail(text) {
    cover.style.display = "flex";
    document.getElementById("bar").style.display = "none";
    statusLine.style.display = "none";
    message.style.display = "block";
    message.textContent = text;
  }
  // A notice over the game's bottom edge: a touch or ten seconds take it away.
  function tell(text) {
    notice.textContent = text;
    notice.style.display = "block";
    setTimeout(function () { notice.style.display = "none"; }, 10000);
  }
  notice.addEventListener("click", function () { notice.style.display = "none"; });

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail(say("WEB_NO_WASM"));
    return;
  }

  var params = new URLSearchParams(location.search);
  var known = ["scene", "battle", "party", "seed", "script", "speed"];
  var args = ["--data-dir", "/data", "--content", "/content"];
  var wrong = [];
  params.forEach(function (value, key) {
    if (known.indexOf(key) < 0) wrong.push('the address has an unknown parameter "' + key +
                                           '" (known: ' + known.join(", ") + ")");
  });
  var speed = 1;
  if (params.has("speed")) {
    speed = Number(params.get("speed"));
    if (!Number.isInteger(speed) || speed < 1 || speed > 1000)
      wrong.push('speed wants a whole number from 1 to 1000, not "' + params.get("speed") + '"');
  }
  ["scene", "battle", "party", "seed"].forEach(function (key) {
    if (params.has(key)) args.push("--" + key, params.get(key));
  });
  // A script replays as it does headless: with the same default seed.
  if (params.has("script") && !params.has("seed")) args.push("--seed", "1");
  if (wrong.length) {
    fail(say("WEB_CANNOT_START") + " " + wrong.join("; ") + ".");
    return;
  }

  var storage = false;
  try {
    storage = typeof indexedDB !== "undefined" && indexedDB !== null;
  } catch (e) {
    storage = false;
  }
  if (!storage) tell(say("WEB_NO_STORAGE"));

  // --- the automation interface ---------------------------------------------------------------
  var started, isStarted = false;
  var ready = new Promise(function (resolve) { started = resolve; });
  var current = null;  // the running script: {dumps, resolve, reject}
  var logical = {w: 540, h: 960};  // the game's screen in the canvas's pixels, told by the game
  var triad = {
    ready: ready,
    scene: "",
    firstFrame: {},  // ms from the start of the page load to the first frame of each scene
    timing: {},      // ms from the start of the page load to each step of the start
    stored: 0,       // copies of the data folder to IndexedDB so far
    storage: storage,
    persisted: null,  // whether the browser promised to keep the storage (null: not asked)
    language: "en",   // the player's language, told by the game
    textScale: textScale,  // the player's text size, told by the game: 1, 1.25 or 1.5
    screen: "",       // the game's screen in the canvas's pixels, "WxH"
    build: "",        // the build the service worker keeps ("" without one)
    installable: false,     // the browser offered to install the page (beforeinstallprompt)
    installOffered: false,  // and the page has shown its offer
    // Plays a script; resolves with its dumps (parsed), rejects with "script:LINE: message".
    // options.speed: frames per animation frame (default 1). options.hold: when the script
    // ends the world waits, as the headless front end does between commands, until the next
    // script or play() (default true; a script from the address lets the game play on).
    run: function (text, options) {
      options = options || {};
      var frames = Math.max(1, Math.min(1000, options.speed | 0 || 1));
      var hold = options.hold === undefined ? true : !!options.hold;
      return ready.then(function () {
        return new Promise(function (resolve, reject) {
          if (current) throw new Error("a script is already running");
          var ok = Module.ccall("triad_script", "boolean", ["string", "number", "boolean"],
                                [text, frames, hold]);
          if (!ok) throw new Error("the game cannot take a script now");
          current = {dumps: [], resolve: resolve, reject: reject};
        });
      });
    },
    // The game runs on real time again and takes the player's touches.
    play: function () { if (isStarted) Module.ccall("triad_play", null, [], []); },
    // Where the active object NAME is drawn, in CSS pixels of the page: {x, y, w, h} (a point
    // for a scene object such as a tile), or null.
    locate: function (name) {
      if (!isStarted) return null;
      var g = JSON.parse(Module.ccall("triad_locate", "string", ["string"], [name]));
      if (!g) return null;
      var r = Module.canvas.getBoundingClientRect();
      var s = Math.min(r.width / logical.w, r.height / logical.h);
      var ox = r.left + (r.width - logical.w * s) / 2, oy = r.top + (r.height - logical.h * s) / 2;
      return {x: ox + g.x * s, y: oy + g.y * s, w: g.w * s, h: g.h * s};
    },
    // Per scene: frames, meanMs, medianMs, p95Ms, maxMs of the game's own work per frame, and
    // stepMeanMs and drawMeanMs, its two parts.
    frameTimes: function (reset) {
      if (!isStarted) return {};
      return JSON.parse(Module.ccall("triad_frame_times", "string", ["boolean"], [!!reset]));
    },
    // The same by the kind of frame the world's step made (idleBattle, turnChange, window,
    // outcome, spellText, sceneStart, menu, splash; docs/automation.md, "The frame benchmark"),
    // with p99Ms, and "all": every frame that ran one step of the world.
    frameKinds: function (reset) {
      if (!isStarted) return {};
      return JSON.parse(Module.ccall("triad_frame_kinds", "string", ["boolean"], [!!reset]));
    },
    readFile: function (path) { return Module.FS.readFile(path); },
  };
  window.triad = triad;

  function stoppedMessage(what) {
    return say("WEB_STOPPED") + " (" + what + "). " + say("WEB_RELOAD");
  }

  function onEvent(what, text) {
    if (what === "started") {
      triad.timing.started = performance.now();
      cover.style.display = "none";
      isStarted = true;
      started();
      afterStart();
    } else if (what === "screen") {
      var size = /^(\d+)x(\d+)/.exec(text);
      if (size) logical = {w: Number(size[1]), h: Number(size[2])};
      triad.screen = size ? size[0] : "";
    } else if (what === "scene") {
      var left = triad.scene === "MAIN" && text !== "MAIN";
      triad.scene = text;
      if (left) battlePlayed();
      if (!(text in triad.firstFrame)) triad.firstFrame[text] = performance.now();
    } else if (what === "textScale") {
      textScaleTold(Number(text));
    } else if (what === "language") {
      triad.language = text;
      languageTold(text);
      if (triad.installOffered) installTexts();
    } else if (what === "dump") {
      console.log(text);
      if (current) current.dumps.push(JSON.parse(text));
    } else if (what === "scriptEnded") {
      var run = current;
      current = null;
      if (!run) return;
      if (text) {
        console.error(text);
        run.reject(new Error(text));
      } else {
        run.resolve(run.dumps);
      }
    } else if (what === "stored") {
      triad.stored++;
    } else if (what === "failed") {
      console.error("the game stopped: " + text);
      fail(stoppedMessage(text));
    } else if (what === "quit") {
      fail(say("WEB_ENDED") + " " + say("WEB_RELOAD"));
    }
  }


  // --- a phone's life cycle -------------------------------------------------------------------
  // Hidden (another app, the home screen, a locked phone): no game time passes, the sound
  // stops, and the last save is copied to IndexedDB, since a hidden page may never come back.
  var hiddenNow = false, audioWasRunning = false;
  function setHidden(hidden) {
    if (hidden === hiddenNow) return;
    hiddenNow = hidden;
    var ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (hidden) {
      audioWasRunning = !!ctx && ctx.state === "running";
      if (audioWasRunning) ctx.suspend();
    } else if (ctx && audioWasRunning) {
      ctx.resume();
    }
    if (!isStarted) return;
    Module.ccall("triad_pause", null, ["boolean"], [hidden]);
    if (hidden && Module.triadSync) Module.triadSync();
  }
  document.addEventListener("visibilitychange", function () {
    setHidden(document.visibilityState === "hidden");
  });
  window.addEventListener("pagehide", function () { setHidden(true); });
  window.addEventListener("pageshow", function () { setHidden(document.visibilityState === "hidden"); });

  // --- the installed app ------------------------------------------------------------------------
  // The browser's offer to install, kept until the player has played a battle; then the page
  // shows its own, once per visit, and remembers a "not now" for a week.
  var installEvent = null, playedBattle = false;
  var install = document.getElementById("install");
  function remembered(key) {
    try { return localStorage.getItem(key); } catch (e) { return null; }
  }
  function remember(key, value) {
    try { localStorage.setItem(key, value); } catch (e) { /* private mode: not kept */ }
  }
  window.addEventListener("beforeinstallprompt", function (event) {
    event.preventDefault();
    installEvent = event;
    triad.installable = true;
    offerInstall();
  });
  window.addEventListener("appinstalled", function () {
    installEvent = null;
    install.style.display = "none";
  });
  function battlePlayed() {
    playedBattle = true;
    remember("triad.playedBattle", "1");
    offerInstall();
  }
  function offerInstall() {
    if (!installEvent || !isStarted || triad.installOffered || triad.scene === "MAIN") return;
    if (!playedBattle && remembered("triad.playedBattle") !== "1") return;
    var later = Number(remembered("triad.installLater") || 0);
    if (Date.now() - later < 7 * 24 * 3600 * 1000) return;
    triad.installOffered = true;
    installTexts();
    install.style.display = "flex";
  }
  function installTexts() {
    document.getElementById("install-text").textContent = say("WEB_INSTALL");
    document.getElementById("install-yes").textContent = say("WEB_INSTALL_YES");
    document.getElementById("install-no").textContent = say("WEB_INSTALL_NO");
  }
  document.getElementById("install-yes").addEventListener("click", function () {
    install.style.display = "none";
    if (!installEvent) return;
    var event = installEvent;
    installEvent = null;
    event.prompt();
    event.userChoice.then(function (choice) {
      if (choice.outcome !== "accepted") remember("triad.installLater", String(Date.now()));
    }, function () {});
  });
  document.getElementById("install-no").addEventListener("click", function () {
    install.style.display = "none";
    remember("triad.installLater", String(Date.now()));
  });

  // After the first frame: the browser is asked to keep the storage (the progress) under
  // storage pressure, and the service worker is registered (its first download waits until
  // the game has started).
  function afterStart() {
    if (hiddenNow) Module.ccall("triad_pause", null, ["boolean"], [true]);
    if (storage && navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(function (kept) { triad.persisted = kept; },
                                       function () { triad.persisted = false; });
    }
    if (worker) {
      navigator.serviceWorker.register("sw.js").then(function (reg) {
        reg.addEventListener("updatefound", function () {
          console.info("offline: a new build is being kept for the next start");
        });
      }, function (e) { console.warn("offline: no service worker (" + e.message + ")"); });
    }
    offerInstall();
  }

  // The build this page is of, named by the service worker that served it (web/sw.js): every
  // file of the game is asked for with it, so the page keeps to one build.
  var worker = "serviceWorker" in navigator && window.isSecureContext;
  var meta = document.querySelector('meta[name="triad-build"]');
  triad.build = meta ? meta.getAttribute("content") : "";
  function ofBuild(path) {
    return triad.build ? path + "?build=" + encodeURIComponent(triad.build) : path;
  }
  // The program and the data are asked for at once (index.html has the browser fetch them
  // while it reads the page), the program compiled as it arrives, and both handed to the
  // module when its script runs, instead of being asked for by that script once it has come.
  var sizes = {};  // the files' sizes, written in by web/words.mjs
  var received = {};
  var program = null, dataFile = null, data = null;
  function showProgress() {
    var total = 0, got = 0;
    for (var file in sizes) {
      total += sizes[file];
      got += Math.min(received[file] || 0, sizes[file]);
    }
    if (!total) return;
    fill.style.width = Math.round(100 * got / total) + "%";
    statusLine.textContent = say("WEB_LOADING") + " " + (total / 1048576).toFixed(1) + " MB";
  }
  // The file's response, its body counted for the loading bar as it comes.
  function fetchCounted(file) {
    return fetch(ofBuild(file), {credentials: "same-origin"}).then(function (response) {
      if (!response.ok) throw new Error(file + ": " + response.status);
      if (!response.body || typeof ReadableStream !== "function") return response;
      var reader = response.body.getReader();
      var body = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (part) {
            if (part.done) {
              controller.close();
              return;
            }
            received[file] = (received[file] || 0) + part.value.byteLength;
            showProgress();
            controller.enqueue(part.value);
          });
        },
        cancel: function (why) { return reader.cancel(why); },
      });
      return new Response(body, {headers: {"Content-Type": response.headers.get("Content-Type") || ""}});
    });
  }
  function noFiles(why) {
    console.warn("the game's files: " + (why && why.message || why));
    fail(say("WEB_NO_FILES"));
  }
  function start() {
    triad.timing.load = performance.now();
    program = fetchCounted("triad.wasm").then(function (response) {
      var type = response.headers.get("Content-Type") || "";
      if (WebAssembly.compileStreaming && /^application\/wasm\b/.test(type))
        return WebAssembly.compileStreaming(response);
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    }).then(function (compiled) {
      triad.timing.compiled = performance.now();
      return compiled;
    });
    dataFile = fetchCounted("triad.data").then(function (response) { return response.arrayBuffer(); });
    // The module's script reads the data as it starts, so it runs once the data is here.
    dataFile.then(function (bytes) {
      triad.timing.files = performance.now();
      data = bytes;
      var script = document.createElement("script");
      script.src = ofBuild("triad.js");
      script.onerror = function () { fail(say("WEB_NO_FILES")); };
      document.body.appendChild(script);
    }, noFiles);
    program.catch(function (why) {
      // A browser whose WebAssembly lacks what the program uses (its exceptions) cannot run it.
      if (why instanceof WebAssembly.CompileError) {
        console.warn("the game's program: " + why.message);
        fail(say("WEB_NO_WASM"));
      } else {
        noFiles(why);
      }
    });
  }

  // --- the module -------------------------------------------------------------------------------
  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: args,
    triadStorage: storage,
    triadEvent: onEvent,
    triadStorageFailed: function (why) {
      if (!Module.triadStorage) return;
      Module.triadStorage = triad.storage = false;
      console.warn("storage: " + why);
      tell(say("WEB_NO_STORAGE"));
    },
    print: function (text) { console.log(text); },
    // The game's log and diagnostics; script errors and crashes are reported as errors.
    printErr: function (text) {
      stderr.push(text);
      if (stderr.length > 20) stderr.shift();
      console.info(text);
    },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) {
        fill.style.width = Math.round(100 * Number(m[1]) / Number(m[2])) + "%";
        statusLine.textContent = say("WEB_LOADING") + " " + (Number(m[2]) / 1048576).toFixed(1) + " MB";
      } else if (text) {
        statusLine.textContent = say("WEB_STARTING");
      }
    },
    monitorRunDependencies: function (left) {
      if (left === 0) {
        fill.style.width = "100%";
        statusLine.textContent = say("WEB_STARTING");
      }
    },
    // main() came back without starting the game: a wrong address (the reason is on stderr).
    preRun: [function () { triad.timing.preRun = performance.now(); }],
    onRuntimeInitialized: function () { triad.timing.runtime = performance.now(); },
    locateFile: function (path) { return ofBuild(path); },
    // The program compiled from the early fetch; the module waits for its instance.
    instantiateWasm: function (imports, receive) {
      program.then(function (compiled) {
        WebAssembly.instantiate(compiled, imports).then(function (instance) {
          receive(instance, compiled);
        }, function (why) {
          console.error("the game stopped: " + why);
          fail(stoppedMessage(String(why)));
        });
      }, function () { /* told by start() */ });
      return {};
    },
    getPreloadedPackage: function () {
      var bytes = data;
      data = null;  // the module copies it into its files
      return bytes;
    },
    postRun: [function () {
      if (!isStarted) fail(say("WEB_CANNOT_START") + " " + (stderr[stderr.length - 1] || say("WEB_NOT_STARTED")));
    }],
    onAbort: function (what) {
      console.error("the game stopped: " + what);
      fail(stoppedMessage(what));
    },
  };

  // Browsers keep audio silent until the player touches the page.
  function unlockAudio() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === "suspended") ctx.resume();
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (e) {
    window.addEventListener(e, unlockAudio, {capture: true, passive: true});
  });

  ready.then(function () {
    if (!params.has("script")) return;
    triad.run(params.get("script"), {speed: speed, hold: false}).then(
      function () { console.info("script: done"); },
      function () {});  // already reported as an error
  });

  start();
})();
