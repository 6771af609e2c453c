// The game in Debian's Firefox ESR, driven by puppeteer over WebDriver BiDi: it starts, a click
// opens the game, the tutorial closes, and a board word typed on the keyboard selects its block.
// Headless Firefox on a machine with no GPU gives a page WebGL only when forced to, on EGL
// (webgl.force-enabled, MOZ_WEBGL_FORCE_EGL), as it is started here.
import assert from 'node:assert/strict';
import {existsSync} from 'node:fs';
import {after, before, test} from 'node:test';
import puppeteer from 'puppeteer-core';

import {find, script, serve, toPage} from './support.js';

const firefoxPath = process.env.WF_FIREFOX || '/usr/bin/firefox-esr';
const skip = !existsSync(firefoxPath) && `no ${firefoxPath}`;

let server, browser;
before(async () => {
  if (skip) return;
  server = await serve();
  process.env.MOZ_WEBGL_FORCE_EGL = '1';
  browser = await puppeteer.launch({browser: 'firefox', executablePath: firefoxPath, headless: true,
                                    extraPrefsFirefox: {'webgl.force-enabled': true}});
});
after(async () => {
  await browser?.close();
  server?.close();
});

test('Firefox: the game starts and plays with the mouse and the keyboard', {skip}, async () => {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(server.url + '?script', {waitUntil: 'load'});
  await page.waitForFunction(() => window.wordfuse && document.getElementById('status') === null, {timeout: 60000})
    .catch((e) => { throw new Error(`${e.message}: ${errors.join('; ')}`); });
  assert.match(await browser.version(), /firefox/i);
  await script(page, 'frames 10');
  const click = async (name) => {
    const at = (await find(page, name)).pos;
    const p = await toPage(page, at[0], at[1]);
    await page.mouse.click(p.x, p.y);
  };
  await click('ButtonGameStart');
  await script(page, 'seconds 2');
  await click('ButtonTutorialClose');
  await script(page, 'seconds 4.5');
  let s = (await script(page, 'state')).state;
  assert.equal(s.isGameStart, true);
  assert.equal(s.isGamePause, false, 'the tutorial closed');
  const block = s.blocks.find((b) => b.word && !b.falling);
  assert.ok(block, 'a word on the board');
  await page.keyboard.type(block.word.toLowerCase());
  await page.keyboard.press('Enter');
  await script(page, 'frames 2');
  s = (await script(page, 'state')).state;
  assert.equal(s.blocks.find((b) => b.x === block.x && b.y === block.y).isSelected, true, `${block.word} selected`);
  assert.deepEqual(errors, []);
});
