// The page played in Debian's chromium, headless, on a phone-sized touch screen (390x844 CSS
// pixels at three device pixels each):
// - the splash plays into the menu (the time to the menu's first frame is measured); the
//   manifest is whole and the browser finds the page installable
// - the canvas has the device's pixels and the menu's text is drawn at them
// - a battle entered through the address: a touch on the action tabs and a hero's move, then
//   the rest of the battle by script to its victory, whose save reaches IndexedDB
// - a reload finds the saved progress, and so does one without the network (the service
//   worker's copy)
// - hidden, the game's time stands still and the save is in IndexedDB
// - a new build served takes over whole at the next start
// - frame times in the battle; the page's size, compressed
// - without WebAssembly, or without IndexedDB, the page says so (the latter still plays)
// - the install offer follows the game's text size; on a screen with a notch and a home bar,
//   upright and on its side, no button lies in the safe area's insets
// - the page's own messages in the player's language: a Spanish browser without WebAssembly,
//   the game ended in English and in Spanish (as the game told the page), and the Spanish kept
//   for the next visit's messages before the game has started; the sign-in before that greets
//   the player, whom the browser gives no name, with the words' "Player" ("Jugador")
// Any console error or uncaught page error fails the test.
//   node web/test.mjs SITE OUT     (OUT receives the screenshots)
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import { serve } from "./serve.mjs";

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: node web/test.mjs SITE OUT");
  process.exit(2);
}
const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(process.env.TRIAD_NODE_MODULES || "", "x"));
const { chromium } = require("playwright-core");
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });

let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (ok) passes++;
  else failures++;
  return ok;
}
const figures = {};

// The battle of the demo, without its screenshots and dump files: its moves suit seed 1.
const battleScript = fs.readFileSync(path.join(here, "..", "scripts", "demo-battle.txt"), "utf8")
  .split("\n").filter((l) => !/^\s*(screenshot|dump)\b/.test(l));
const moveFrom = battleScript.indexOf("click setMove");
const moveTo = battleScript.indexOf("click MOVE") + 2;  // its "wait 0.2" too
// The test serves a copy of the site, so that it can put another build in its place.
const served = path.join(out, "served");
const copySite = (from, to) => {
  fs.rmSync(to, { recursive: true, force: true });
  fs.cpSync(from, to, { recursive: true });
};
copySite(site, served);
const server = await serve(served, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const launch = {
  executablePath: process.env.TRIAD_CHROMIUM || "/usr/bin/chromium",
  // WebGL in software, as a machine without a GPU has it; root needs --no-sandbox.
  // Audio waits for a touch, as on phones.
  args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
         "--autoplay-policy=document-user-activation-required"],
};
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
let browser = null, context = null;

function watch(page, errors) {
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(`console: ${m.text()}`);
  });
  page.on("pageerror", (e) => errors.push(`page: ${e.message}`));
}
async function ready(page) {
  await page.waitForFunction(() => window.triad && window.triad.scene !== "", null, { timeout: 60000 });
}
const run = (page, script, options = {}) =>
  page.evaluate(([s, o]) => window.triad.run(s, o), [script, options]);
const last = (dumps) => dumps[dumps.length - 1];
// Opens the page with a script in its address (which replays with seed 1 from the first
// frame); resolves with the dumps it writes to the console.
function addressRun(page, query, script, speed = 1) {
  return new Promise((resolve, reject) => {
    const dumps = [];
    const onConsole = (m) => {
      const t = m.text();
      if (m.type() === "log" && t.startsWith("{")) dumps.push(JSON.parse(t));
      else if (m.type() === "info" && t === "script: done") finish(null);
      else if (m.type() === "error" && t.startsWith("script:")) finish(new Error(t));
    };
    const finish = (err) => {
      page.off("console", onConsole);
      clearTimeout(timer);
      if (err) reject(err);
      else resolve(dumps);
    };
    const timer = setTimeout(() => finish(new Error(`the script of ${query} did not end in 180 s`)), 180000);
    page.on("console", onConsole);
    page.goto(`${base}?${query}&speed=${speed}&script=${encodeURIComponent(script)}`).catch(finish);
  });
}


// How sharp the picture in a box of the page is, from a screenshot at device pixels: of the
// columns (rows) of pixels with more than one colour, the share that differ from both their
// neighbours. A picture enlarged from fewer pixels repeats every column and row at least
// twice, which gives none; `shrink` first makes the screenshot such a picture, enlarged from
// that share of its pixels, to show what the measure gives for one.
async function sharpness(page, box, shrink = 1) {
  const png = await page.screenshot({ clip: box, scale: "device" });
  return page.evaluate(async ([b64, k]) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const W = img.width, H = img.height;
    const c = document.createElement("canvas");
    c.width = W;
    c.height = H;
    const g = c.getContext("2d");
    g.imageSmoothingEnabled = false;
    if (k < 1) {
      const small = document.createElement("canvas");
      small.width = Math.round(W * k);
      small.height = Math.round(H * k);
      const s = small.getContext("2d");
      s.imageSmoothingEnabled = false;
      s.drawImage(img, 0, 0, small.width, small.height);
      g.drawImage(small, 0, 0, W, H);
    } else {
      g.drawImage(img, 0, 0);
    }
    const d = g.getImageData(0, 0, W, H).data;
    const px = (x, y) => (d[(y * W + x) * 4] << 16) | (d[(y * W + x) * 4 + 1] << 8) | d[(y * W + x) * 4 + 2];
    function singles(n, m, at) {
      const lines = [];
      for (let a = 0; a < n; a++) {
        const line = [];
        for (let b = 0; b < m; b++) line.push(at(a, b));
        lines.push(line.join(","));
      }
      let ink = 0, single = 0;
      for (let a = 1; a + 1 < n; a++) {
        if (new Set(lines[a].split(",")).size < 2) continue;
        ink++;
        if (lines[a] !== lines[a - 1] && lines[a] !== lines[a + 1]) single++;
      }
      return ink ? single / ink : 0;
    }
    return { w: W, h: H, columns: singles(W, H, (x, y) => px(x, y)), rows: singles(H, W, (y, x) => px(x, y)) };
  }, [png.toString("base64"), shrink]);
}
// What IndexedDB holds of a file of the game's data folder, and what the folder holds.
const storedFile = (page, file) => page.evaluate((name) => new Promise((resolve, reject) => {
  const open = indexedDB.open("/data");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get(name);
    get.onerror = () => reject(get.error);
    get.onsuccess = () => {
      const c = get.result && get.result.contents;  // IDBFS keeps a signed view of the bytes
      const kept = c ? Array.from(new Uint8Array(c.buffer, c.byteOffset, c.length)) : null;
      const now = Array.from(window.triad.readFile(name));
      open.result.close();
      resolve({ kept: kept && kept.join(","), now: now.join(","), bytes: now.length });
    };
  };
}), file);
const marks = (page) => page.evaluate(() => [window.triadPageMark || "first", window.triadGameMark || "first"].join(" "));

try {
  // A browser profile of its own, as a player's is: an incognito one cannot install apps.
  context = await chromium.launchPersistentContext(path.join(out, "profile"), { ...launch, ...phone });
  const page = context.pages()[0] || await context.newPage();
  const errors = [];
  watch(page, errors);

  // 1. The splash into the menu, on real time.
  const t0 = Date.now();
  await page.goto(base);
  await ready(page);
  await page.screenshot({ path: path.join(out, "01-splash.png") });
  await page.waitForFunction(() => window.triad.scene === "MENU", null, { timeout: 30000 });
  const first = await page.evaluate(() => window.triad.firstFrame);
  figures.firstSplashFrameMs = Math.round(first.SPLASH);
  figures.firstMenuFrameMs = Math.round(first.MENU);
  check(first.MENU > first.SPLASH, `the splash (${Math.round(first.SPLASH)} ms) goes into the menu (${Math.round(first.MENU)} ms)`);
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(out, "02-menu.png") });
  let d = last(await run(page, "dump"));
  check(d.scene === "MENU" && d.gameMaster.coins === 15, `a new game's menu: 15 coins (${d.gameMaster.coins})`);
  const canvas = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height].join("x"));
  const screen = await page.evaluate(() => window.triad.screen);
  check(canvas === "1170x2532" && screen === "1170x2532",
        `the canvas has the phone's device pixels, and the game lays out for them (${canvas}, ${screen})`);
  // The language window's "English": its letters' edges are single columns and rows of pixels.
  const caption = await page.evaluate(() => window.triad.locate("setLanguageButton_text_0"));
  const box = { x: caption.x, y: caption.y, width: caption.w, height: caption.h };
  const sharp = await sharpness(page, box), scaled = await sharpness(page, box, 540 / 1170);
  const pct = (v) => `${Math.round(v * 100)} %`;
  figures.captionSharpness = { sharp, scaled };
  check(sharp.columns > 0.1 && sharp.rows > 0.1 && scaled.columns < 0.02 && scaled.rows < 0.02,
        `the menu's text is drawn at device pixels: of its ${sharp.w}x${sharp.h} pixels, ${pct(sharp.columns)} of columns and ${pct(sharp.rows)} of rows differ from both neighbours (${pct(scaled.columns)} and ${pct(scaled.rows)} if enlarged from 540 pixels across)`);
  const cdp = await context.newCDPSession(page);
  const manifest = await cdp.send("Page.getAppManifest");
  const parsed = JSON.parse(manifest.data || "{}");
  check(manifest.errors.length === 0 && parsed.display === "standalone" && parsed.orientation === "portrait" &&
        parsed.icons.some((i) => i.sizes === "512x512") && parsed.icons.some((i) => i.sizes === "192x192"),
        `the manifest is whole (${JSON.stringify(manifest.errors)})`);
  const installable = await cdp.send("Page.getInstallabilityErrors");
  check(installable.installabilityErrors.length === 0,
        `the browser finds the page installable (${JSON.stringify(installable.installabilityErrors)})`);

  // 2. A battle: a touch on the cast tab, then the first hero's move by script.
  d = last(await addressRun(page, "battle=0&party=1,2,3", "frames 15\ndump"));
  check(d.scene === "MAIN" && d.battle.battleState === "Move", `the battle waits for the first hero's move (${d.scene}, ${d.battle && d.battle.battleState})`);
  const audio = () => page.evaluate(() => window.Module.SDL2 && window.Module.SDL2.audioContext &&
                                          window.Module.SDL2.audioContext.state);
  const before = await audio();
  const tab = await page.evaluate(() => window.triad.locate("setCast"));
  await page.touchscreen.tap(tab.x + tab.w / 2, tab.y + tab.h / 2);
  await page.waitForTimeout(200);
  const after = await audio();
  check(before === "suspended" && after === "running", `the sound starts with the first touch (${before}, then ${after})`);
  d = last(await run(page, "dump"));
  check(d.battle.battleState === "Cast", `a touch on the cast tab picks casting (${d.battle.battleState})`);
  d = last(await run(page, battleScript.slice(moveFrom, moveTo).join("\n") + "\ndump"));
  const hero = d.combatants.find((c) => c.id === 1);
  check(hero && hero.myPos[0] === 2 && hero.myPos[1] === 0, `the first hero walked to tile 2 0 (${hero && hero.myPos})`);
  await page.screenshot({ path: path.join(out, "03-battle-move.png") });
  // The board's tiles show their picture, not the bare ground under them: a picture the page
  // cannot decode is drawn as nothing.
  const tiles = [];
  for (const name of ["Tile_40", "Tile_50", "Tile_60", "Tile_46", "Tile_56"]) {
    const t = await page.evaluate((n) => window.triad.locate(n), name);
    const shot = await page.screenshot({ clip: { x: t.x - 1, y: t.y - 1, width: 2, height: 2 }, scale: "device" });
    const rgb = await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = "data:image/png;base64," + b64;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return Array.from(g.getImageData(0, 0, 1, 1).data.slice(0, 3));
    }, shot.toString("base64"));
    tiles.push(rgb);
  }
  // (the grass and its two speckles; the bare ground is 56,92,46)
  const grass = (c) => [[106, 138, 74], [96, 123, 71], [121, 149, 89]].some((g) => g.every((v, i) => Math.abs(v - c[i]) <= 10));
  // (a combatant or a mark may stand on one or two of them; undrawn pictures leave all five bare)
  check(tiles.filter(grass).length >= 3, `the board's tiles are drawn with their picture (${tiles.map((c) => c.join(",")).join(" ")})`);
  // After a script the world holds, as a headless run does between commands, until play().
  await page.waitForTimeout(300);
  const held = last(await run(page, "dump"));
  check(held.frame === d.frame, `the world holds after a script (frame ${d.frame}, then ${held.frame})`);
  await page.evaluate(() => window.triad.play());
  await page.waitForTimeout(300);
  const played = last(await run(page, "dump"));
  check(played.frame > held.frame, `and plays on after play() (frame ${played.frame})`);

  // 3. The same battle again from its start, by script to the victory, and back to the menu.
  const won = await addressRun(page, "battle=0&party=1,2,3",
                               battleScript.join("\n").replace(/click exit/, "dump\nclick exit") + "\nframes 30\ndump", 10);
  const victory = won[won.length - 2], menu = last(won);
  check(victory.level.victory === true, "the battle is won");
  await page.screenshot({ path: path.join(out, "04-after-battle.png") });
  check(menu.scene === "MENU" && menu.log.includes("Saved."), `leaving the victory saves and goes to the menu (${menu.scene}, ${JSON.stringify(menu.log)})`);
  await page.waitForFunction(() => window.triad.stored > 0, null, { timeout: 10000 }).catch(() => {});
  check(await page.evaluate(() => window.triad.stored > 0), "the save was copied to IndexedDB");
  const coins = menu.gameMaster.coins;
  const offer = await page.evaluate(() => [window.triad.installable, window.triad.installOffered,
                                           getComputedStyle(document.getElementById("install")).display]);
  check(offer[0] === true && offer[1] === true && offer[2] === "flex",
        `the browser offers to install the game, and the page shows it after the battle (${offer})`);

  // The offer's texts follow the game's text size (the settings window: 100, 125, 150 %), its
  // buttons stay whole on the screen and at least 61 px tall; back at 100 % they are as before.
  {
    const offerBox = () => page.evaluate(() => {
      const rect = (id) => { const r = document.getElementById(id).getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
      return { font: parseFloat(getComputedStyle(document.getElementById("install-text")).fontSize),
               yes: rect("install-yes"), no: rect("install-no"), w: innerWidth, h: innerHeight };
    });
    const textSize = (presses) => run(page, `click openSettings\nframes 30\n${"click settingsTextSize\n".repeat(presses)}frames 2\nclick closeSettings\nframes 30`);
    const usual = await offerBox();
    // (the menu asks this profile's language first, then greets it)
    for (const first of ["setLanguageButton_0", "closeStartHUD"])
      if (await page.evaluate((n) => window.triad.locate(n) !== null, first)) await run(page, `click ${first}\nframes 90`);
    await textSize(2);
    const large = await offerBox();
    await page.screenshot({ path: path.join(out, "04-offer-large-text.png") });
    await textSize(1);
    const again = await offerBox();
    const whole = (b) => [b.yes, b.no].every((r) => r[0] >= 0 && r[1] >= 0 && r[2] <= b.w && r[3] <= b.h && r[3] - r[1] >= 61);
    check(Math.abs(large.font - usual.font * 1.5) < 0.1 && whole(large) && again.font === usual.font,
          `the install offer's text follows the text size (${usual.font} px, at 150 % ${large.font} px, then ${again.font} px; buttons whole: ${whole(large)})`);
  }

  // 4. The page loaded again finds the progress.
  await page.goto(base);
  await ready(page);
  d = last(await run(page, "wait 5\ndump"));
  check(d.log.includes("Loaded.") && d.gameMaster.coins === coins && coins > 15,
        `after a reload the save loads with its ${coins} coins (${d.gameMaster.coins}, ${JSON.stringify(d.log)})`);
  check(JSON.stringify(d.gameMaster.isDisponible) === JSON.stringify(menu.gameMaster.isDisponible),
        "and with the level the victory unlocked");
  await page.screenshot({ path: path.join(out, "05-reloaded-menu.png") });

  // 5. A new build served takes over whole at the next start. (Before the network is switched
  // off: after playwright's offline emulation the new worker's activation can stall.)
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  const build1 = await page.evaluate(() => window.triad.build);
  const offlineLog = [];
  page.on("console", (m) => { if (m.text().startsWith("offline:")) offlineLog.push(m.text()); });
  const next = path.join(out, "next-build");
  copySite(site, next);
  fs.appendFileSync(path.join(next, "page.js"), '\nwindow.triadPageMark = "next";\n');
  fs.appendFileSync(path.join(next, "triad.js"), '\nwindow.triadGameMark = "next";\n');
  execFileSync(process.execPath, [path.join(here, "stamp.mjs"), path.join(here, "sw.js"), next]);
  copySite(next, served);
  await page.reload();
  await ready(page);
  const marksBefore = await marks(page);
  // The new build's worker fetches and checks it, then takes over; the page that started with
  // the old build is still given the old build's files.
  const activeBuild = () => page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) =>
    r && r.active ? new Promise((resolve) => {
      // A worker replaced while it is asked never answers.
      setTimeout(() => resolve(""), 2000);
      const channel = new MessageChannel();
      channel.port1.onmessage = (e) => resolve(String(e.data));
      r.active.postMessage("build", [channel.port2]);
    }) : ""));
  for (let i = 0; i < 120; i++) {
    const b = await activeBuild();
    if (b !== "" && b !== build1) break;
    await page.waitForTimeout(250);
  }
  const oldFiles = await page.evaluate(() => Promise.all(["page.js", "triad.js"].map((f) =>
    fetch(`${f}?build=${window.triad.build}`).then((r) => r.text()).then((t) => !t.includes("Mark = \"next\"")))));
  await page.reload();
  await ready(page);
  const marksAfter = await marks(page);
  const build2 = await page.evaluate(() => window.triad.build);
  const kept2 = await page.evaluate(() => caches.keys());
  check(marksBefore === "first first" && oldFiles.join() === "true,true" && marksAfter === "next next" &&
        build2 !== build1 && kept2.includes(`triad-${build2}`),
        `a new build takes over whole at the next start (${marksBefore}, the old build's files kept for its page: ${oldFiles}; then ${marksAfter}; builds ${build1}, ${build2}; caches ${kept2}; ${offlineLog.join(", ")})`);
  d = last(await run(page, "wait 5\ndump"));
  check(d.log.includes("Loaded.") && d.gameMaster.coins === coins, `and finds the progress (${d.gameMaster.coins} coins)`);

  // 6. Kept for play without the network: the new build, whole.
  await context.setOffline(true);
  await page.reload();
  await ready(page);
  d = last(await run(page, "wait 5\ndump"));
  const marksOffline = await marks(page);
  check(d.log.includes("Loaded.") && d.gameMaster.coins === coins && marksOffline === "next next",
        `without the network a reload starts the game (${marksOffline}) and finds the progress (${d.scene}, ${d.gameMaster.coins} coins)`);
  await context.setOffline(false);

  // 7. Hidden, no game time passes; the save is in IndexedDB.
  await page.evaluate(() => window.triad.play());
  await page.waitForTimeout(200);
  // Headless chromium shows its pages at all times: the page is told it is hidden as a
  // phone's browser tells it, by its visibility and the event.
  const setVisibility = (state) => page.evaluate((v) => {
    Object.defineProperty(document, "visibilityState", { value: v, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, state);
  await page.keyboard.press("Shift");  // a key the game does not take starts the sound
  await page.waitForTimeout(100);
  await setVisibility("hidden");
  const t1 = last(await run(page, "dump", { hold: false })).time;
  await page.waitForTimeout(800);
  const t2 = last(await run(page, "dump", { hold: false })).time;
  const sound = await page.evaluate(() => window.Module.SDL2.audioContext.state);
  check(t1 === t2 && sound === "suspended", `hidden, the game's time stands still (${t1}, then ${t2}) and the sound stops (${sound})`);
  await page.waitForTimeout(300);
  const kept = await storedFile(page, "/data/data.dat");
  check(kept.kept !== null && kept.kept === kept.now,
        `and the save (${kept.bytes} bytes) is in IndexedDB (${kept.kept === null ? "not there" : kept.kept === kept.now ? "the same" : "another"})`);
  await setVisibility("visible");
  await page.waitForTimeout(300);
  const t3 = last(await run(page, "dump")).time;
  const sound3 = await page.evaluate(() => window.Module.SDL2.audioContext.state);
  check(t3 > t2 && sound3 === "running", `shown again, the game goes on (${t3}) with its sound (${sound3})`);

  // 8. Frame times in a battle on real time (the first hero's turn, idle).
  await page.goto(`${base}?battle=0&party=1,2,3`);
  await ready(page);
  await page.waitForFunction(() => window.triad.scene === "MAIN", null, { timeout: 30000 });
  await page.waitForTimeout(500);
  await page.evaluate(() => window.triad.frameTimes(true));
  await page.waitForTimeout(3000);
  const times = (await page.evaluate(() => window.triad.frameTimes(false))).MAIN;
  figures.battleFrame = times;
  check(times && times.frames > 30 && times.stepMeanMs > 0 && times.drawMeanMs > 0,
        `battle frames on real time: ${times && times.frames} in 3 s, timed in their step and drawing`);

  // Frame times by kind of frame: the idle battle on real time, then the demo's battle played
  // one frame per animation frame to its victory and back to the menu. Printed, not judged:
  // the machine's load moves them.
  const kindFigures = (kinds) => Object.fromEntries(Object.entries(kinds).map(([k, t]) =>
    [k, { frames: t.frames, medianMs: +t.medianMs.toFixed(2), p99Ms: +t.p99Ms.toFixed(2), maxMs: +t.maxMs.toFixed(2) }]));
  await page.evaluate(() => window.triad.frameKinds(true));
  await page.waitForTimeout(3000);
  const idleKinds = await page.evaluate(() => window.triad.frameKinds(false));
  figures.idleBattleByKind = kindFigures(idleKinds);
  console.log(`web-test frames by kind, the battle idle on real time: ${JSON.stringify(figures.idleBattleByKind)}`);
  check(idleKinds.idleBattle && idleKinds.idleBattle.frames > 30 && idleKinds.all.maxMs >= idleKinds.idleBattle.p99Ms,
        `the idle battle's frames told by kind: ${idleKinds.idleBattle && idleKinds.idleBattle.frames}, median ${idleKinds.idleBattle && idleKinds.idleBattle.medianMs.toFixed(2)} ms`);
  await addressRun(page, "battle=0&party=1,2,3", battleScript.join("\n") + "\nframes 30", 1);
  const playKinds = await page.evaluate(() => window.triad.frameKinds(false));
  figures.demoBattleByKind = kindFigures(playKinds);
  console.log(`web-test frames by kind, the demo's battle frame by frame: ${JSON.stringify(figures.demoBattleByKind)}`);
  const told = ["sceneStart", "idleBattle", "turnChange", "spellText", "outcome", "menu"];
  check(told.every((k) => playKinds[k] && playKinds[k].frames > 0),
        `the demo's battle tells every kind of its frames (${told.map((k) => `${k} ${playKinds[k] ? playKinds[k].frames : 0}`).join(", ")})`);

  check(errors.length === 0, `no console errors${errors.length ? ": " + errors.join(" | ") : ""}`);
  await context.close();
  context = null;
  browser = await chromium.launch(launch);

  // 9. Without WebAssembly: a message, no game.
  const bare = await browser.newContext(phone);
  const p2 = await bare.newPage();
  await p2.addInitScript(() => { delete window.WebAssembly; });
  await p2.goto(base);
  const text = await p2.locator("#message").textContent({ timeout: 10000 });
  check(await p2.locator("#message").isVisible() && /WebAssembly/.test(text), `without WebAssembly: "${text}"`);
  // A bad line: the run is rejected and the console has the error; a screenshot is a PNG.
  const p5 = await bare.newPage();
  const errors5 = [];
  watch(p5, errors5);
  await p5.goto(base);
  await ready(p5);
  const png = await p5.evaluate(() => window.triad.run("frames 2\nscreenshot shot.png")
    .then(() => Array.from(window.triad.readFile("shot.png").slice(0, 4))));
  check(JSON.stringify(png) === JSON.stringify([0x89, 0x50, 0x4e, 0x47]), `a script's screenshot is a PNG in the page's memory (${png})`);
  const rejected = await p5.evaluate(() => window.triad.run("frames 1\njump").then(() => "", (e) => e.message));
  check(rejected === 'script:2: unknown command "jump"' && errors5.some((e) => e.includes(rejected)),
        `a bad line rejects the run and reaches the console as an error (${rejected})`);

  // A wrong address: a message naming what is wrong.
  const p4 = await bare.newPage();
  await p4.goto(`${base}?speed=fast`);
  const wrong = await p4.locator("#message").textContent({ timeout: 10000 });
  check(/speed wants a whole number/.test(wrong), `a wrong speed: "${wrong}"`);
  await p4.goto(`${base}?battle=99&party=1,2,3`);
  await p4.waitForFunction(() => document.getElementById("message").style.display === "block", null, { timeout: 30000 });
  const noLevel = await p4.locator("#message").textContent();
  check(/--battle 99 names no level/.test(noLevel), `a level that does not exist: "${noLevel}"`);
  await bare.close();

  // 10. Without IndexedDB: a notice, and the game still plays.
  const noDb = await browser.newContext(phone);
  const p3 = await noDb.newPage();
  const errors3 = [];
  watch(p3, errors3);
  await p3.addInitScript(() => { Object.defineProperty(window, "indexedDB", { get: () => undefined }); });
  await p3.goto(base);
  await ready(p3);
  const notice = await p3.locator("#notice").textContent();
  check(await p3.locator("#notice").isVisible() && /cannot be kept/.test(notice) &&
        (await p3.evaluate(() => window.triad.storage)) === false, `without IndexedDB: "${notice}"`);
  d = last(await run(p3, "wait 5\ndump"));
  check(d.scene === "MENU" && errors3.length === 0, `and the game plays on into the menu (${d.scene}) ${errors3.join(" | ")}`);
  await p3.screenshot({ path: path.join(out, "06-no-storage.png") });
  await noDb.close();

  // 8. The page's messages in the player's language.
  const spanish = await browser.newContext({ ...phone, locale: "es-ES" });
  const p6 = await spanish.newPage();
  await p6.addInitScript(() => { delete window.WebAssembly; });
  await p6.goto(base);
  const esText = await p6.locator("#message").textContent({ timeout: 10000 });
  check(/^Este navegador no puede ejecutar WebAssembly/.test(esText), `a Spanish browser without WebAssembly: "${esText}"`);
  await spanish.close();
  const endings = [
    ["en", 0, "The game has ended. Reload the page to play again.", "Hello, Player"],
    ["es", 1, "La partida ha terminado. Vuelve a cargar la página para jugar otra vez.", "Hola, Jugador"],
  ];
  for (const [lang, button, want, greeting] of endings) {
    const c = await browser.newContext({ ...phone, locale: "en-US" });
    const p = await c.newPage();
    const errs = [];
    watch(p, errs);
    const dumps = [];
    p.on("console", (m) => { if (m.type() === "log" && m.text().startsWith("{")) dumps.push(JSON.parse(m.text())); });
    await p.goto(base);
    await ready(p);
    await p.waitForFunction(() => window.triad.scene === "MENU", null, { timeout: 30000 });
    // The quit button ends the game mid-script: the run is not awaited.
    await p.evaluate((b) => {
      window.triad.run(`wait 1\nclick setLanguageButton_${b}\nwait 0.5\nclick closeStartHUD\nwait 1.5\ndump\nclick exitApp\nframes 5`);
    }, button);
    await p.waitForFunction(() => document.getElementById("message").style.display === "block", null, { timeout: 30000 });
    const ended = await p.locator("#message").textContent();
    const htmlLang = await p.evaluate(() => document.documentElement.lang);
    check(ended === want && htmlLang === lang && errs.length === 0,
          `the game ended in ${lang}: "${ended}" (lang="${htmlLang}") ${errs.join(" | ")}`);
    // The browser gives no user name: the sign-in greets the player with the words' own.
    const greeted = dumps.length ? (dumps[dumps.length - 1].floating || []).map((f) => f.text) : [];
    check(greeted[0] === greeting, `the sign-in greets a player the browser names not: ${JSON.stringify(greeted)}`);
    await p.screenshot({ path: path.join(out, `07-ended-${lang}.png`) });
    if (lang === "es") {
      // The next visit, in an English browser that cannot run the game, still speaks Spanish.
      await p.addInitScript(() => { delete window.WebAssembly; });
      await p.goto(base);
      const kept = await p.locator("#message").textContent({ timeout: 10000 });
      check(/^Este navegador no puede ejecutar WebAssembly/.test(kept), `the next visit keeps Spanish: "${kept}"`);
    }
    await c.close();
  }

  // 11. Safe areas: on a phone with a notch and a home bar (insets emulated through the
  // browser's safe-area override), upright and on its side, the battle's buttons and the page's
  // own (the install offer, the notice) are all outside the insets, and the canvas fills the
  // rest of the screen.
  const shapes = [
    ["upright", { width: 390, height: 844 }, { top: 47, bottom: 34, left: 0, right: 0 }],
    ["on its side", { width: 844, height: 390 }, { top: 0, bottom: 21, left: 47, right: 47 }],
  ];
  for (const [shape, viewport, inset] of shapes) {
    const c = await browser.newContext({ ...phone, viewport });
    const p = await c.newPage();
    const errs = [];
    watch(p, errs);
    const cdp = await c.newCDPSession(p);
    const insets = {};
    for (const side of ["top", "bottom", "left", "right"]) insets[side] = insets[side + "Max"] = inset[side];
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
    await p.goto(`${base}?battle=0&party=1,2,3`);
    await ready(p);
    await p.waitForFunction(() => window.triad.scene === "MAIN", null, { timeout: 30000 });
    const dump = last(await run(p, "frames 30\ndump"));
    const found = await p.evaluate((ui) => {
      const canvas = document.getElementById("canvas");
      const r = canvas.getBoundingClientRect();
      const k = r.width / canvas.width;  // CSS pixels per pixel of the game's screen
      const rects = [];
      for (const [name, e] of Object.entries(ui))
        if (e.touch && e.rect && e.visible !== false)
          rects.push([name, r.left + e.rect[0] * k, r.top + e.rect[1] * k,
                      r.left + (e.rect[0] + e.rect[2]) * k, r.top + (e.rect[1] + e.rect[3]) * k]);
      document.getElementById("install").style.display = "flex";
      document.getElementById("notice").textContent = "notice";
      document.getElementById("notice").style.display = "block";
      for (const id of ["install-yes", "install-no", "notice"]) {
        const b = document.getElementById(id).getBoundingClientRect();
        rects.push([id, b.left, b.top, b.right, b.bottom]);
      }
      return { canvas: [r.left, r.top, r.right, r.bottom], rects, w: innerWidth, h: innerHeight };
    }, dump.ui);
    await p.screenshot({ path: path.join(out, `08-safe-area-${shape.replace(/ /g, "-")}.png`) });
    const safe = [inset.left, inset.top, found.w - inset.right, found.h - inset.bottom];
    const inInset = found.rects.filter(([, l, t, r, b]) =>
      l < safe[0] - 0.5 || t < safe[1] - 0.5 || r > safe[2] + 0.5 || b > safe[3] + 0.5);
    const fills = found.canvas.every((v, i) => Math.abs(v - safe[i]) < 0.5);
    // (the pause button sits in the screen's top left corner)
    check(fills && found.rects.some(([name]) => name === "openPause") && inInset.length === 0 && errs.length === 0,
          `safe areas (${shape}): the canvas fills the screen but its insets (${found.canvas.map(Math.round)}), ` +
          `and none of ${found.rects.length} buttons lies in them${inInset.length ? ": " + inInset.map((x) => x[0] + " " + x.slice(1).map(Math.round)).join(", ") : ""} ${errs.join(" | ")}`);
    await c.close();
  }

  // The page's size as served (gzip).
  let bytes = 0;
  for (const f of fs.readdirSync(site, { recursive: true })) {
    const file = path.join(site, f);
    if (fs.statSync(file).isFile()) bytes += zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
  }
  figures.pageBytesGzip = bytes;
  figures.testSeconds = Math.round((Date.now() - t0) / 1000);
} catch (e) {
  check(false, `the test ran to its end: ${e.stack || e}`);
} finally {
  if (context) await context.close();
  if (browser) await browser.close();
  server.close();
}
console.log(`web-test figures: ${JSON.stringify(figures)}`);
console.log(`web-test: screenshots in ${out}`);
console.log(`web-test: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
