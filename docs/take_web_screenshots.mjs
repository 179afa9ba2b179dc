// take_web_screenshots.mjs: the web edition's page at a desktop's and at a phone's width, from
// what "./project.sh web" built, in Debian's headless Chromium:
//
//   node docs/take_web_screenshots.mjs [PAGE_DIR]
//
// writes docs/web_page.png (Campina Grande, 1280 wide), docs/web_page_series.png (the series tab,
// Teresina) and docs/web_page_phone.png (390 wide, the whole page).
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from '../tests/web/browser.mjs';

const pageDir = resolve(process.argv[2] ?? 'build/web');
const docs = resolve(import.meta.dirname ?? new URL('.', import.meta.url).pathname);
const page = pathToFileURL(join(pageDir, 'ruzerur.html')).href;
const campinaGrande = `${page}#municipio=campina%20grande`;
const teresina = `${page}#municipio=teresina`;

const browser = await launchChromium();
try {
  const tab = await browser.newPage();
  const desktop = { width: 1280, height: 1000 };
  const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  for (const [file, url, viewport, series, fullPage] of [
    ['web_page.png', campinaGrande, desktop, false, false],
    ['web_page_series.png', teresina, desktop, true, false],
    ['web_page_phone.png', campinaGrande, phone, false, true],
  ]) {
    await tab.setViewport(viewport);
    await tab.goto(url);
    await tab.waitForSelector('body[data-ready="true"]');
    if (series) await tab.click('#tab-series');
    await tab.evaluate(() => document.fonts.ready);
    await tab.screenshot({ path: join(docs, file), fullPage });
    console.log(join(docs, file));
  }
} finally {
  await browser.close();
}
