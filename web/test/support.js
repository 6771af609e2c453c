// What the page's checks share: the built site served over HTTP, Debian's Chromium started
// headless through puppeteer-core, and a page with the game loaded and its script function ready.
import {spawn} from 'node:child_process';
import {existsSync} from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteDir = process.env.WF_SITE || path.resolve(here, '../../build-web/site');
export const chromiumPath = process.env.WF_CHROMIUM || '/usr/bin/chromium';

export const serverScript = path.resolve(here, '../../scripts/web-serve.py');

// The page's server as scripts/web runs it (scripts/web-serve.py: the gzip twins to a browser
// that takes them), on a free loopback port (or PORT), serving DIR (the built site unless told otherwise).
export async function serve(dir = siteDir, fixedPort = 0) {
  if (!existsSync(path.join(dir, 'index.html'))) throw new Error(`no built page in ${dir}: run scripts/web --build-only`);
  const port = fixedPort || await new Promise((resolve) => {
    const probe = http.createServer().listen(0, '127.0.0.1', () => {
      const p = probe.address().port;
      probe.close(() => resolve(p));
    });
  });
  const server = spawn('python3', [serverScript, '--quiet', '--port', String(port), '--bind', '127.0.0.1', dir],
                       {stdio: 'ignore'});
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100; ++i) {
    const up = await new Promise((resolve) => {
      http.get(url, (res) => { res.resume(); resolve(res.statusCode === 200); }).on('error', () => resolve(false));
    });
    if (up) return {url, port, close: () => server.kill()};
    await new Promise((r) => setTimeout(r, 100));
  }
  server.kill();
  throw new Error('the page server did not start');
}

export async function launch(extraArgs = []) {
  return puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--use-gl=angle', '--use-angle=swiftshader',
           '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', ...extraArgs],
  });
}

// Opens the page (scripted unless told otherwise) and waits for the game to be running.
export async function openGame(browser, url, {scripted = true, page = null, viewport = {width: 450, height: 800}} = {}) {
  page = page || await browser.newPage();
  const errors = [], logs = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => logs.push(m.text()));
  page.errors = errors;
  page.logs = logs;
  if (viewport) await page.setViewport(viewport);
  await page.goto(url + (scripted ? '?script' : ''), {waitUntil: 'load'});
  try {
    await page.waitForFunction(() => window.wordfuse && document.getElementById('status') === null, {timeout: 60000});
  } catch (e) {
    throw new Error(`the game did not start: ${e.message}\n${errors.concat(logs).join('\n')}`);
  }
  // A page opened beside another takes the keyboard from it, a blur the player never made that
  // pauses a game in play: the page under test is the one in front, as a player's window is.
  await page.bringToFront();
  return page;
}

// One script line on the page: the parsed JSON answer (the last line when there are several).
export async function script(page, line) {
  const text = await page.evaluate((l) => window.wordfuse.script(l), line);
  const lines = text.split('\n').filter((l) => l.length > 0);
  if (lines.length === 0) return null;
  const answer = JSON.parse(lines[lines.length - 1]);
  if (answer.error) throw new Error(`script "${line}": ${answer.error}`);
  return answer;
}

// The colour of one canvas pixel, by canvas coordinates (0 … 720, 0 … 1280).
export async function pixel(page, x, y) {
  return page.evaluate((cx, cy) => {
    const c = document.getElementById('canvas');
    const gl = c.getContext('webgl');
    const px = Math.floor(cx * c.width / 720), py = c.height - 1 - Math.floor(cy * c.height / 1280);
    const out = new Uint8Array(4);
    gl.readPixels(px, py, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, out);
    return Array.from(out);
  }, x, y);
}

// The canvas centre of the shown object whose path ends with NAME, from the "ui" answer.
export async function find(page, name) {
  const ui = (await script(page, 'ui')).ui;
  const entry = ui.find((e) => e.shown && (e.path === name || e.path.endsWith('/' + name)));
  if (!entry) throw new Error(`nothing shown named ${name}`);
  return entry;
}

// A canvas point as a point of the page (CSS pixels), for the mouse and the touch screen.
export async function toPage(page, x, y) {
  return page.evaluate((cx, cy) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {x: r.left + cx / 720 * r.width, y: r.top + cy / 1280 * r.height};
  }, x, y);
}

// Pretends the page went to the background and came back, as a phone switching apps does.
export async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
