// Installable and offline: the page's web app manifest, its service worker keeping the first
// load, a reload with the server gone that plays, and a new build (a new version) that replaces
// the old at the next visit. On a copy of the site, served on one port throughout (a service
// worker belongs to its origin).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {find, launch, script, serve, siteDir, toPage} from './support.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const stamp = path.resolve(here, '../../scripts/web-stamp');

let browser, copy;
before(async () => {
  browser = await launch();
  copy = mkdtempSync(path.join(os.tmpdir(), 'wordfuse-site-'));
  // Without the gzip twins: a file changed here has no stale twin to be sent instead.
  cpSync(siteDir, copy, {recursive: true, filter: (f) => !f.endsWith('.gz')});
});
after(async () => {
  await browser?.close();
  if (copy) rmSync(copy, {recursive: true, force: true});
});

async function gameUp(page) {
  await page.waitForFunction(() => !window.leftBehind && window.wordfuse && document.getElementById('status') === null,
                             {timeout: 60000});
}

test('the manifest names the game, its icons, portrait and its colour', () => {
  const manifest = JSON.parse(readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Wordfuse');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  const sizes = manifest.icons.map((i) => i.sizes);
  assert.ok(sizes.includes('192x192') || sizes.includes('256x256'), sizes.join(' '));
  assert.ok(sizes.includes('512x512'));
  for (const icon of manifest.icons) {
    const png = readFileSync(path.join(siteDir, icon.src));
    const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    assert.equal(`${w}x${h}`, icon.sizes, icon.src);
  }
  assert.match(readFileSync(path.join(siteDir, 'index.html'), 'utf8'), /<link rel="manifest" href="manifest.webmanifest">/);
});

test('offline the page starts from its cache and plays; a new build loads at the next visit', async () => {
  let server = await serve(copy);
  const port = server.port;
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({width: 450, height: 800});
    await page.goto(server.url + '?script', {waitUntil: 'load'});
    await gameUp(page);
    const first = await page.evaluate(() => window.wordfuseVersion);
    assert.match(first, /^[0-9a-f]{16}$/);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 30000});
    await page.waitForFunction(async (v) => (await caches.keys()).includes('wordfuse-' + v), {timeout: 30000}, first);

    // No server at all: the reload comes from the worker's cache, and the game plays.
    server.close();
    await page.evaluate(() => { window.leftBehind = true; });
    await page.reload({waitUntil: 'load'});
    await gameUp(page);
    await page.bringToFront();
    await script(page, 'frames 10');
    const start = await find(page, 'ButtonGameStart');
    const at = await toPage(page, start.pos[0], start.pos[1]);
    await page.mouse.click(at.x, at.y);
    await script(page, 'seconds 2');
    await script(page, 'click ButtonTutorialClose');
    await script(page, 'seconds 4.5');
    const s = (await script(page, 'state')).state;
    assert.equal(s.isGameStart, true, 'a game offline');
    assert.ok(s.blocks.some((b) => b.word), 'with words on its board');

    // A new build: one file changed, the site stamped again; the next visit gets it.
    appendFileSync(path.join(copy, 'wordfuse.js'), '\n// another build\n');
    const next = execFileSync('python3', [stamp, copy], {encoding: 'utf8'}).trim();
    assert.notEqual(next, first, 'a new version');
    server = await serve(copy, port);
    await page.evaluate(() => { window.leftBehind = true; });
    await page.reload({waitUntil: 'load'});
    await page.waitForFunction((v) => window.wordfuseVersion === v && document.getElementById('status') === null,
                               {timeout: 60000}, next);
    assert.deepEqual(await page.evaluate(() => caches.keys()), ['wordfuse-' + next], 'the old cache is gone');
  } finally {
    await context.close();
    server.close();
  }
});
