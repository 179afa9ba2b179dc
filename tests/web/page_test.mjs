// page_test.mjs: the page "Estimativa para um local" (build/web/ruzerur.html, the single file)
// driven in Debian's headless Chromium as a person would use it: the search, a typed and a clicked
// place, a warning, the address, and the downloads held byte for byte to ruzerur-cli's report and to
// the native module's tables for the same place; then the plain static files served over loopback,
// and the page at a phone's width.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { launchChromium, webRequire } from './browser.mjs';
import { cliReport, env, firstDifference, nativeAnswer } from './native.mjs';

const pageUrl = pathToFileURL(join(env.pageDir, 'ruzerur.html')).href;
const downloads = mkdtempSync(join(tmpdir(), 'ruzerur-downloads-'));
let browser;
let page;

async function open(hash = '', url = pageUrl) {
  await page.goto(`${url}${hash}`);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 30000 });
}

const value = (selector) => page.$eval(selector, (e) => e.value);
const text = (selector) => page.$eval(selector, (e) => e.textContent);
const tableTexts = () => page.$$eval('#climate-table tbody tr', (rows) => rows.map((r) => [...r.querySelectorAll('td')].map((c) => c.textContent)));

// The table the native module gives the place: its months' texts and errors, and the year.
function nativeTable(lon, lat, alt, seat, name) {
  const e = JSON.parse(nativeAnswer('estimate', lon, lat, alt, seat, name));
  assert.ok(e.ok, `no native estimate for ${lon}, ${lat}, ${alt}`);
  const rows = [];
  for (let month = 0; month < 12; ++month)
    rows.push(['tmed', 'tmax', 'tmin'].flatMap((k) => [e.months[k].texts[month], e.months[k].error_texts[month]]));
  rows.push(['tmed', 'tmax', 'tmin'].flatMap((k) => [e.months[k].annual_text, '']));
  return { rows, estimate: e };
}

async function typeInto(selector, typed) {
  await page.click(selector, { clickCount: 3 });
  await page.keyboard.press('Backspace');
  await page.type(selector, typed);
}

// Clicks a button and waits for the file it downloads; answers its bytes.
async function download(buttonSelector, fileName) {
  for (const f of readdirSync(downloads)) rmSync(join(downloads, f), { force: true });
  await page.click(buttonSelector);
  const path = join(downloads, fileName);
  for (let waited = 0; waited < 10000 && !(existsSync(path) && !readdirSync(downloads).some((f) => f.endsWith('.crdownload'))); waited += 50)
    await new Promise((r) => setTimeout(r, 50));
  assert.ok(existsSync(path), `${fileName} was not downloaded (${readdirSync(downloads).join(', ')})`);
  return readFileSync(path);
}

before(async () => {
  browser = await launchChromium();
  page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.setViewport({ width: 1200, height: 900 });
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
});

after(async () => {
  assert.deepEqual(page.errors, [], 'the page threw');
  await browser?.close();
  rmSync(downloads, { recursive: true, force: true });
});

test('a municipality found without accents shows the native estimate of its seat', async () => {
  await open();
  assert.match(await text('#warnings'), /Escolha um município/);
  await page.type('#search-box', 'sao goncalo do a');
  const options = await page.$$eval('#search-list [role="option"]', (items) => items.map((i) => i.textContent));
  assert.deepEqual(options, ['São Gonçalo do Amarante – CE', 'São Gonçalo do Amarante – RN']);
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  assert.equal(await value('#search-box'), 'São Gonçalo do Amarante – RN');
  assert.equal(await value('#name-box'), 'São Gonçalo do Amarante (RN)');
  assert.equal(await text('#alt-note'), 'Altitude da sede do município (IBGE).');
  const [seat] = JSON.parse(nativeAnswer('find', 'São Gonçalo do Amarante RN', '1')).seats;
  const native = nativeTable(seat.lon_text, seat.lat_text, seat.alt_text, seat.index, 'São Gonçalo do Amarante (RN)');
  assert.deepEqual(await tableTexts(), native.rows);
  assert.match(await text('#state-label'), /Rio Grande do Norte \(RN\)\nÁrea 2/);
  assert.equal(await page.evaluate(() => decodeURIComponent(location.hash)), '#municipio=São Gonçalo do Amarante RN');
});

test('a place typed with decimal commas gets a suggested altitude, marked as such, and its estimate', async () => {
  await open();
  await typeInto('#lon-box', '-38,5');
  await typeInto('#lat-box', '-3,75');
  await page.keyboard.press('Tab');
  const alt = await value('#alt-box');
  assert.match(alt, /^\d+$/);
  assert.equal(alt, JSON.parse(nativeAnswer('suggest', '-38.5', '-3.75')).alt_text);
  assert.match(await text('#alt-note'), /^Altitude aproximada, das altitudes conhecidas mais próximas: erro típico de 22 m/);
  assert.equal(await page.$eval('#alt-box', (e) => getComputedStyle(e).fontStyle), 'italic');
  assert.deepEqual(await tableTexts(), nativeTable('-38,5', '-3,75', alt, -1, '').rows);
  assert.equal(await page.evaluate(() => location.hash), '#lon=-38.5&lat=-3.75');
  const csv = (await download('#csv-button', 'estimativa-local.csv')).toString();
  assert.ok(csv.split('\r\n')[1].startsWith(`,CE,-38.5,-3.75,${alt},sugerida,`), csv.slice(0, 300));
});

test('a place clicked on the map is picked to three decimals, with its altitude suggested', async () => {
  await open();
  const at = await page.$eval('#map', (svg) => {
    const p = new DOMPoint(-40.2, 9.1).matrixTransform(svg.getScreenCTM()); // longitude, -latitude: within a pixel
    return { x: p.x, y: p.y };
  });
  await page.mouse.click(at.x, at.y);
  const lon = Number(await value('#lon-box'));
  const lat = Number(await value('#lat-box'));
  assert.ok(Math.abs(lon + 40.2) < 0.05 && Math.abs(lat + 9.1) < 0.05, `picked ${lon}, ${lat}`);
  assert.equal(Math.round(lon * 1000) / 1000, lon);
  assert.match(await text('#alt-note'), /^Altitude aproximada/);
  assert.deepEqual(await tableTexts(), nativeTable(String(lon), String(lat), await value('#alt-box'), -1, '').rows);
  assert.equal(await page.$eval('#map', (svg) => svg === document.activeElement), true);
  await page.keyboard.press('ArrowRight'); // the arrow keys move the marker a twentieth of a degree
  assert.equal(Number(await value('#lon-box')), Math.round((lon + 0.05) * 1000) / 1000);
});

test('a place higher than every fitting station is warned of, and one at sea gets no estimate', async () => {
  await open('#lon=-39&lat=-7.3&alt=1500');
  assert.match(await text('#warnings'), /^⚠ Mais alto que todos os postos de ajuste da área \(o mais alto: Triunfo, 1105 m\)/);
  assert.equal(await page.$eval('#warnings', (e) => e.className), 'warning');
  assert.match(await text('#series-note'), /A série mensal é estimada só dentro dos limites/);
  await open('#lon=-30&lat=-7&alt=10');
  assert.match(await text('#warnings'), /não fica em nenhum dos nove estados das três áreas: está no mar/);
  assert.equal(await page.$eval('#report-button', (b) => b.disabled), true);
});

test('the downloads equal ruzerur-cli\'s report and the native tables for the same place', async () => {
  await open('#municipio=campina grande');
  assert.equal(await value('#lon-box'), '-35.88386');
  const name = await value('#name-box');
  assert.equal(name, 'Campina Grande (PB)');
  const area = JSON.parse(nativeAnswer('estimate', '-35.88386', '-7.2215', '540', '843', name)).area;

  const report = await download('#report-button', 'dados.txt');
  const cli = cliReport('-35.88386', '-7.2215', '540', name, area);
  assert.ok(report.equals(cli), `dados.txt differs from ruzerur-cli's at ${firstDifference(report, cli)}`);

  const args = ['-35.88386', '-7.2215', '540', '843', name];
  const csv = await download('#csv-button', 'estimativa-campina-grande-pb.csv');
  assert.ok(csv.equals(nativeAnswer('download', 'csv', ...args)));
  await page.select('#csv-style', 'virgula');
  const commaCsv = await download('#csv-button', 'estimativa-campina-grande-pb.csv');
  assert.ok(commaCsv.equals(nativeAnswer('download', 'csv-virgula', ...args)));
  assert.match(commaCsv.toString(), /^\uFEFFLocal;UF;Longitude \(°\);Latitude \(°\);Altitude \(m\);Origem da altitude;Mês;/);
  assert.match(commaCsv.toString(), /\r\nCampina Grande \(PB\);PB;-35,88386;-7,2215;540;informada;/);

  await page.click('#tab-series');
  const seriesCsv = await download('#csv-button', 'serie-campina-grande-pb.csv');
  assert.ok(seriesCsv.equals(nativeAnswer('download', 'serie-csv-virgula', ...args)));
  const picture = await download('#image-button', 'serie-campina-grande-pb.png');
  assert.ok(picture.subarray(0, 8).equals(Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])), 'not a PNG');
  assert.ok(picture.readUInt32BE(16) > 300 && picture.readUInt32BE(20) > 200, 'the picture is too small');
  await page.click('#tab-climate');
  await page.select('#csv-style', 'ponto');
});

test('the plain static files work from a web server on loopback', async () => {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
  const server = createServer((request, response) => {
    const file = join(env.pageDir, 'static', new URL(request.url, 'http://x').pathname.replace(/^\/+/, ''));
    if (!file.startsWith(join(env.pageDir, 'static')) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' }).end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  try {
    await open('#municipio=natal rn', `http://127.0.0.1:${server.address().port}/ruzerur.html`);
    assert.equal(await value('#search-box'), 'Natal – RN');
    assert.match(await text('#warnings'), /Dentro dos limites da área/);
  } finally {
    server.close();
  }
});

test('axe-core finds nothing to mend: labels, roles, names and contrast, with and without an estimate', async () => {
  const axe = webRequire.resolve('axe-core/axe.min.js');
  for (const [hash, tab] of [['#lon=-30&lat=-7&alt=10', 'climate'], ['#municipio=campina grande', 'climate'], ['#municipio=teresina', 'series']]) {
    await open(hash);
    await page.click(`#tab-${tab}`);
    await page.addScriptTag({ path: axe });
    const result = await page.evaluate(() => window.axe.run());
    assert.ok(result.passes.length > 20, 'axe-core ran no check');
    assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [], hash);
  }
});

test('at a phone\'s width nothing runs off the side', async () => {
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
  try {
    await open('#municipio=campina grande');
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(width <= 390, `the page is ${width} px wide at a width of 390`);
  } finally {
    await page.setViewport({ width: 1200, height: 900 });
  }
});
