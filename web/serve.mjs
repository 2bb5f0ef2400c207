// Serves the built page from a folder on 127.0.0.1, compressed when the browser accepts gzip.
//   node web/serve.mjs SITE [PORT]     (PORT 0 picks a free one)
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
};

export function serve(site, port = 8080) {
  const root = path.resolve(site);
  const packed = new Map();  // path -> {mtime, gzip}
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { "Content-Type": "text/plain" });
      res.end(`not found: ${rel}\n`);
      return;
    }
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
    };
    let body = fs.readFileSync(file);
    if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      const mtime = fs.statSync(file).mtimeMs;
      let p = packed.get(file);
      if (!p || p.mtime !== mtime) packed.set(file, (p = { mtime, gzip: zlib.gzipSync(body, { level: 9 }) }));
      body = p.gzip;
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [site, port = "8080"] = process.argv.slice(2);
  if (!site || !fs.existsSync(path.join(site, "index.html"))) {
    console.error(`serve: ${site || "(no folder)"} holds no index.html: build with scripts/web --build`);
    process.exit(2);
  }
  serve(site, Number(port)).then(
    (server) => {
      console.log(`web: the game is at http://127.0.0.1:${server.address().port}/  (Ctrl-C stops)`);
    },
    (err) => {
      console.error(`serve: cannot listen on 127.0.0.1:${port}: ${err.message}`);
      process.exit(1);
    });
}
