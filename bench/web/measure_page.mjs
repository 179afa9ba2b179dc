// measure_page.mjs: how long the web edition takes from opening to its first estimate, in Debian's
// headless Chromium, and how big it is.
//
//   node bench/web/measure_page.mjs [PAGE_DIR] [RUNS]
//
// PAGE_DIR is what "./project.sh web" built (build/web). Each run opens a new tab on
// ruzerur.html#municipio=campina grande, the single file from the disk, and reads the page's own
// marks: "ruzerur-module-ready" (the module compiled and its data files read) and
// "ruzerur-first-estimate" (the first place estimated and drawn), in milliseconds from the start of
// the navigation. The same runs are made on the plain static files served on loopback, and, as the
// floor, on an empty page from the disk (its load event). Medians, minima and maxima are printed.
import { readFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { launchChromium } from '../../tests/web/browser.mjs';

const pageDir = resolve(process.argv[2] ?? 'build/web');
const runs = Number(process.argv[3] ?? 15);
const hash = '#municipio=campina%20grande';

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const summary = (v) => `median ${median(v).toFixed(0)} ms (min ${Math.min(...v).toFixed(0)}, max ${Math.max(...v).toFixed(0)})`;

async function marks(browser, url, names) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  await page.setViewport({ width: 1200, height: 900 });
  await page.goto(url);
  const values = await page.waitForFunction((wanted) => {
    const found = wanted.map((n) => performance.getEntriesByName(n)[0]?.startTime);
    return found.every((t) => t !== undefined) && found;
  }, { timeout: 60000 }, names).then((h) => h.jsonValue());
  await page.close();
  return values;
}

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const server = createServer((request, response) => {
  const file = join(pageDir, 'static', new URL(request.url, 'http://x').pathname);
  let body;
  try {
    body = readFileSync(file);
  } catch {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' }).end(body);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const emptyDir = mkdtempSync(join(tmpdir(), 'ruzerur-empty-'));
writeFileSync(join(emptyDir, 'empty.html'),
  '<!DOCTYPE html><title>vazia</title><script>addEventListener("load", () => performance.mark("loaded"))</script>');

const single = readFileSync(join(pageDir, 'ruzerur.html'));
console.log(`ruzerur.html: ${single.length} bytes, ${gzipSync(single, { level: 9 }).length} gzip'ed`);
const browser = await launchChromium();
const results = { single: [[], []], static: [[], []], empty: [[]] };
try {
  // Interleaved, so that a busy moment of the machine falls on all three alike.
  for (let i = 0; i < runs; ++i) {
    const s = await marks(browser, `${pathToFileURL(join(pageDir, 'ruzerur.html')).href}${hash}`, ['ruzerur-module-ready', 'ruzerur-first-estimate']);
    const t = await marks(browser, `http://127.0.0.1:${server.address().port}/ruzerur.html${hash}`, ['ruzerur-module-ready', 'ruzerur-first-estimate']);
    const e = await marks(browser, pathToFileURL(join(emptyDir, 'empty.html')).href, ['loaded']);
    s.forEach((v, j) => results.single[j].push(v));
    t.forEach((v, j) => results.static[j].push(v));
    results.empty[0].push(e[0]);
  }
} finally {
  await browser.close();
  server.close();
  rmSync(emptyDir, { recursive: true, force: true });
}
console.log(`${runs} runs in headless Chromium`);
console.log(`single file from the disk: module ready ${summary(results.single[0])}; first estimate ${summary(results.single[1])}`);
console.log(`static files on loopback:  module ready ${summary(results.static[0])}; first estimate ${summary(results.static[1])}`);
console.log(`empty page from the disk:  loaded ${summary(results.empty[0])}`);
