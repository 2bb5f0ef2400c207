// Writes the site's service worker (web/sw.js) with the build's name and every file the game
// needs, each with its SHA-256, so the worker keeps exactly this build.
//   node web/stamp.mjs TEMPLATE SITE
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";

const [template, site] = process.argv.slice(2);
if (!template || !site) {
  console.error("usage: node web/stamp.mjs TEMPLATE SITE");
  process.exit(2);
}
const sha = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");
const files = ["index.html", "page.js", "triad.js", "triad.wasm", "triad.data", "manifest.webmanifest"];
for (const f of fs.readdirSync(path.join(site, "icons")).sort()) files.push(`icons/${f}`);
const list = files.map((f) => {
  const file = path.join(site, f);
  if (!fs.existsSync(file)) {
    console.error(`stamp: ${file} is missing: the page is not whole`);
    process.exit(1);
  }
  // The page itself is kept as the folder's address, which every address of the game opens.
  return [f === "index.html" ? "./" : f, sha(fs.readFileSync(file))];
});
const build = sha(JSON.stringify(list)).slice(0, 16);
const text = fs.readFileSync(template, "utf8")
  .replace('"@BUILD@"', JSON.stringify(build))
  .replace('"@FILES@"', JSON.stringify(list));
fs.writeFileSync(path.join(site, "sw.js"), text);
console.log(`stamp: build ${build}, ${list.length} files`);
