// browser.mjs: Debian's Chromium and Firefox ESR, headless, driven by puppeteer-core (no browser of
// its own is downloaded); Chromium with the switches this machine needs: no sandbox as root, no
// background traffic (the network is closed), a fresh profile.
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

// puppeteer-core is installed beside the page's sources (web/node_modules, by npm ci).
const webDir = resolve(import.meta.dirname ?? new URL('.', import.meta.url).pathname, '..', '..', 'web');
export const webRequire = createRequire(join(webDir, 'package.json'));
export const puppeteer = webRequire('puppeteer-core');

export const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';
export const firefoxPath = process.env.FIREFOX ?? '/usr/bin/firefox-esr';

// A fresh profile folder, removed when the browser ends.
function freshProfile(browserName) {
  return mkdtempSync(join(tmpdir(), `ruzerur-${browserName}-`));
}

function removeWhenDone(browser, profile) {
  browser.on('disconnected', () => {
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
    } catch {
      // The browser may still be writing its profile as it ends; the folder is in the temporary folder.
    }
  });
  return browser;
}

export async function launchChromium() {
  const profile = freshProfile('chromium');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage', `--user-data-dir=${profile}`],
  });
  return removeWhenDone(browser, profile);
}

// Debian's Firefox ESR, headless, through WebDriver BiDi.
export async function launchFirefox() {
  const profile = freshProfile('firefox');
  const browser = await puppeteer.launch({ browser: 'firefox', executablePath: firefoxPath, headless: true, userDataDir: profile });
  return removeWhenDone(browser, profile);
}
