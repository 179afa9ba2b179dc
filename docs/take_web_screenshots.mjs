// take_web_screenshots.mjs: the web edition's page at a desktop's and at a phone's width, from
// what "./project.sh web" built, in Debian's headless Chromium:
//
//   node docs/take_web_screenshots.mjs [PAGE_DIR]
//
// writes docs/web_page.png (1280 wide) and docs/web_page_phone.png (390 wide, the whole page).
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { launchChromium } from '../tests/web/browser.mjs';

const pageDir = resolve(process.argv[2] ?? 'build/web');
const docs = resolve(import.meta.dirname ?? new URL('.', import.meta.url).pathname);
const url = `${pathToFileURL(join(pageDir, 'ruzerur.html')).href}#municipio=campina%20grande`;

const browser = await launchChromium();
try {
  const page = await browser.newPage();
  for (const [file, viewport, fullPage] of [
    ['web_page.png', { width: 1280, height: 1000 }, false],
    ['web_page_phone.png', { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true }, true],
  ]) {
    await page.setViewport(viewport);
    await page.goto(url);
    await page.waitForSelector('body[data-ready="true"]');
    await page.evaluate(() => document.fonts.ready);
    await page.screenshot({ path: join(docs, file), fullPage });
    console.log(join(docs, file));
  }
} finally {
  await browser.close();
}
