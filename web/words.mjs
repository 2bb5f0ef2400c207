// Writes the site's page.js: web/page.js with the page's own words (the catalogue's WEB_
// words, in English and Spanish) in place of its placeholder, so that the page speaks the
// player's language even before the game's files have loaded. A word the page asks for that
// the catalogue lacks, or has no text for in a language, fails the build, naming it. The sizes
// of the site's triad.wasm and triad.data go in too, for the loading bar.
//   node web/words.mjs WORDS PAGE OUT SITE
import fs from "node:fs";
import path from "node:path";

const [wordsFile, pageFile, out, site] = process.argv.slice(2);
if (!wordsFile || !pageFile || !out || !site) {
  console.error("usage: node web/words.mjs WORDS PAGE OUT SITE");
  process.exit(2);
}
const words = JSON.parse(fs.readFileSync(wordsFile, "utf8"));
const table = { en: {}, es: {} };
for (const w of words) {
  if (!w || typeof w.name !== "string" || !w.name.startsWith("WEB_")) continue;
  for (const lang of ["en", "es"]) if (typeof w[lang] === "string") table[lang][w.name] = w[lang];
}
let page = fs.readFileSync(pageFile, "utf8");
const asked = new Set([...page.matchAll(/say\("(WEB_[A-Z0-9_]+)"/g)].map((m) => m[1]));
const missing = [];
for (const key of asked)
  for (const lang of ["en", "es"]) if (!table[lang][key]) missing.push(`"${key}" in ${lang}`);
if (missing.length) {
  console.error(`words: ${wordsFile} has no text for ${missing.join(", ")}, which ${pageFile} shows`);
  process.exit(1);
}
const sizes = {};
for (const file of ["triad.wasm", "triad.data"]) {
  const at = path.join(site, file);
  if (!fs.existsSync(at)) {
    console.error(`words: ${at} is missing: the page's files are written first`);
    process.exit(1);
  }
  sizes[file] = fs.statSync(at).size;
}
for (const [mark, value] of [
  ["var pageWords = {};  // the page's words, written in by web/words.mjs", table],
  ["var sizes = {};  // the files' sizes, written in by web/words.mjs", sizes]]) {
  if (!page.includes(mark)) {
    console.error(`words: ${pageFile} has no line "${mark}"`);
    process.exit(1);
  }
  page = page.replace(mark, mark.replace("{};", JSON.stringify(value) + ";").replace(/  \/\/.*/, ""));
}
fs.writeFileSync(out, page);
