// Writes the site's page.js: web/page.js with the page's own words (the catalogue's WEB_
// words, in English and Spanish) in place of its placeholder, so that the page speaks the
// player's language even before the game's files have loaded. A word the page asks for that
// the catalogue lacks, or has no text for in a language, fails the build, naming it.
//   node web/words.mjs WORDS PAGE OUT
import fs from "node:fs";

const [wordsFile, pageFile, out] = process.argv.slice(2);
if (!wordsFile || !pageFile || !out) {
  console.error("usage: node web/words.mjs WORDS PAGE OUT");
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
const mark = "var pageWords = {};  // the page's words, written in by web/words.mjs";
if (!page.includes(mark)) {
  console.error(`words: ${pageFile} has no line "${mark}"`);
  process.exit(1);
}
page = page.replace(mark, "var pageWords = " + JSON.stringify(table) + ";");
fs.writeFileSync(out, page);
