// firefox_test.mjs: the single file opened from the disk in Debian's Firefox ESR (headless): the
// module loads, a municipality is found without accents and its table equals the native module's.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { launchFirefox } from './browser.mjs';
import { env, nativeAnswer } from './native.mjs';

let browser;
before(async () => { browser = await launchFirefox(); });
after(async () => { await browser?.close(); });

test('the single file works from the disk in Firefox', async () => {
  const page = await browser.newPage();
  await page.goto(pathToFileURL(join(env.pageDir, 'ruzerur.html')).href);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 60000 });
  await page.type('#search-box', 'joao pessoa');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('#climate-table tbody td').textContent !== '');
  const [seat] = JSON.parse(nativeAnswer('find', 'joao pessoa', '1')).seats;
  const native = JSON.parse(nativeAnswer('estimate', seat.lon_text, seat.lat_text, seat.alt_text, String(seat.index), ''));
  const firstColumn = await page.$$eval('#climate-table tbody tr td:first-of-type', (cells) => cells.map((c) => c.textContent));
  assert.deepEqual(firstColumn, [...native.months.tmed.texts, native.months.tmed.annual_text]);
  assert.equal(await page.evaluate(() => decodeURIComponent(location.hash)), '#municipio=João Pessoa PB');
});
