// The README's pictures of the browser build: the game started as the installed app starts it
// (full screen in phone emulation, standalone display asked for) and the notice a second tab shows. Writes docs/web-installed.png and
// docs/web-two-tabs.png.
//   node screenshots.mjs
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import {launch, openGame, serve} from './support.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const docs = path.resolve(here, '../../docs');
const phone = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false};
const userAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36';
const shot = {x: 0, y: 0, width: 390, height: 844, scale: 0.5};

const server = await serve();
const browser = await launch();
try {
  const context = await browser.createBrowserContext();
  const app = await context.newPage();
  await app.emulate({viewport: phone, userAgent});
  await openGame(browser, server.url, {page: app, viewport: null, scripted: false});
  const cdp = await app.createCDPSession();
  await cdp.send('Emulation.setEmulatedMedia', {features: [{name: 'display-mode', value: 'standalone'}]});
  // This Chromium takes the emulated display mode but does not apply it (matchMedia stays false):
  // the picture is the page filling the phone's screen, as the installed app shows it.
  console.log('display-mode standalone emulated:', await app.evaluate(() => matchMedia('(display-mode: standalone)').matches));
  await new Promise((r) => setTimeout(r, 1500));
  await app.screenshot({path: path.join(docs, 'web-installed.png'), clip: shot});

  const second = await context.newPage();
  await second.emulate({viewport: phone, userAgent});
  await second.goto(server.url, {waitUntil: 'load'});
  await second.waitForFunction(() => document.getElementById('another-tab'), {timeout: 30000});
  await second.screenshot({path: path.join(docs, 'web-two-tabs.png'), clip: shot});
} finally {
  await browser.close();
  server.close();
}
