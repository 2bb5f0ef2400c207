// The page played in Debian's chromium, headless, on a phone-sized touch screen:
// - the splash plays into the menu (the time to the menu's first frame is measured)
// - a battle entered through the address: a touch on the action tabs and a hero's move, then
//   the rest of the battle by script to its victory, whose save reaches IndexedDB
// - a reload finds the saved progress
// - frame times in the battle; the page's size, compressed
// - without WebAssembly, or without IndexedDB, the page says so (the latter still plays)
// Any console error or uncaught page error fails the test.
//   node web/test.mjs SITE OUT     (OUT receives the screenshots)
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
const server = await serve(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.TRIAD_CHROMIUM || "/usr/bin/chromium",
  // WebGL in software, as a machine without a GPU has it; root needs --no-sandbox.
  // Audio waits for a touch, as on phones.
  args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
         "--autoplay-policy=document-user-activation-required"],
});
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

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

try {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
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

  // 4. The page loaded again finds the progress.
  await page.goto(base);
  await ready(page);
  d = last(await run(page, "wait 5\ndump"));
  check(d.log.includes("Loaded.") && d.gameMaster.coins === coins && coins > 15,
        `after a reload the save loads with its ${coins} coins (${d.gameMaster.coins}, ${JSON.stringify(d.log)})`);
  check(JSON.stringify(d.gameMaster.isDisponible) === JSON.stringify(menu.gameMaster.isDisponible),
        "and with the level the victory unlocked");
  await page.screenshot({ path: path.join(out, "05-reloaded-menu.png") });

  // 5. Frame times in a battle on real time (the first hero's turn, idle).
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

  check(errors.length === 0, `no console errors${errors.length ? ": " + errors.join(" | ") : ""}`);
  await context.close();

  // 6. Without WebAssembly: a message, no game.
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

  // 7. Without IndexedDB: a notice, and the game still plays.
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

  // The page's size as served (gzip).
  let bytes = 0;
  for (const f of fs.readdirSync(site)) bytes += zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  figures.pageBytesGzip = bytes;
  figures.testSeconds = Math.round((Date.now() - t0) / 1000);
} catch (e) {
  check(false, `the test ran to its end: ${e.stack || e}`);
} finally {
  await browser.close();
  server.close();
}
console.log(`web-test figures: ${JSON.stringify(figures)}`);
console.log(`web-test: screenshots in ${out}`);
console.log(`web-test: ${passes} passed, ${failures} failed`);
process.exit(failures ? 1 : 0);
