// The game in Debian's Chromium, driven through the page: what shows, the page's own pointer,
// touch and keyboard input, and the saves on the browser's storage across reloads.
import assert from 'node:assert/strict';
import {after, before, describe, test} from 'node:test';

import {find, launch, openGame, pixel, script, serve, setHidden, toPage} from './support.js';

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh browser profile per test: each starts with no saves.
async function freshPage(options) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  return openGame(browser, server.url, {...options, page});
}

const isGreen = ([r, g, b]) => g > r + 40 && g > b + 40;
const isDark = ([r, g, b]) => r < 70 && g < 70 && b < 90;

async function state(page) {
  return (await script(page, 'state')).state;
}

// From the title into a running game with the page's own input: a mouse click on start, a tap on
// the tutorial's close button, then the countdown.
async function startGame(page) {
  const start = await find(page, 'ButtonGameStart');
  const at = await toPage(page, start.pos[0], start.pos[1]);
  await page.mouse.click(at.x, at.y);
  await script(page, 'seconds 2');
  const close = await find(page, 'ButtonTutorialClose');
  const tap = await toPage(page, close.pos[0], close.pos[1]);
  await page.touchscreen.tap(tap.x, tap.y);
  await script(page, 'seconds 4.5');
}

const CHAIN = ['ALPHA', 'BRAVO', 'CHARLIE'];

// Three red words side by side and every other cell a word of another colour (so nothing
// refills), the three typed on the keyboard with Enter after each, then an empty Enter to set the
// chain off. Answers the state once the chain has gone.
async function playChain(page) {
  await script(page, 'clear-board');
  const s0 = await state(page);
  const others = ['EAGLE', 'FALCON', 'GOOSE', 'HERON', 'IBIS', 'JAY', 'KITE', 'LARK', 'MYNA', 'OWL', 'PARROT',
                  'QUAIL', 'ROBIN', 'SWAN', 'TERN', 'VIREO', 'WREN', 'YAK', 'ZEBRA', 'ANT', 'BEE', 'CAT'];
  let other = 0;
  for (let y = 1; y <= s0.heightMax; ++y) {
    for (let x = 1; x <= s0.widthMax; ++x) {
      if (y === 1 && x <= 3) {
        await script(page, `place ${x} ${y} 1 ${CHAIN[x - 1]}`);
      } else if (other < others.length) {
        // Stone cells and cells off the board refuse a block: those stay as they are.
        await script(page, `place ${x} ${y} ${2 + ((x + y) % 6)} ${others[other]}`).then(() => ++other, () => {});
      }
    }
  }
  await script(page, 'frames 1');
  for (const w of CHAIN) {
    await page.keyboard.type(w.toLowerCase());
    await page.keyboard.press('Enter');
    await script(page, 'frames 1');
  }
  const s1 = await state(page);
  assert.equal(s1.chain.length, 3, 'three in the chain');
  await page.keyboard.press('Enter');
  await script(page, 'seconds 3');
  return state(page);
}

describe('the page', () => {
  test('the title shows: the start button green, a red title block, the dark background', async () => {
    const page = await freshPage();
    await script(page, 'frames 120');
    const start = await find(page, 'ButtonGameStart');
    const button = await pixel(page, start.pos[0] - 180, start.pos[1]);
    assert.ok(isGreen(button), `start button at its left is ${button}`);
    // The title's first word block, drawn from its picture.
    const block = await pixel(page, 100, 250);
    assert.ok(block[0] > 140 && block[1] < 100 && block[2] < 100, `the red title block is ${block}`);
    const background = await pixel(page, 20, 1240);
    assert.ok(isDark(background), `background ${background}`);
    assert.deepEqual(page.errors, []);
  });

  // The canvas keeps 720:1280, as large as the window allows, centred; the page never scrolls.
  for (const [width, height] of [[1200, 600], [390, 844], [800, 800]]) {
    test(`the canvas letterboxes in a ${width} × ${height} window`, async () => {
      const page = await freshPage({viewport: {width, height}});
      const box = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {x: r.left, y: r.top, w: r.width, h: r.height, scrollW: document.documentElement.scrollWidth,
                scrollH: document.documentElement.scrollHeight, touch: getComputedStyle(document.body).touchAction};
      });
      const scale = Math.min(width / 720, height / 1280);
      assert.ok(Math.abs(box.w - 720 * scale) < 1 && Math.abs(box.h - 1280 * scale) < 1, `canvas ${box.w} × ${box.h}`);
      assert.ok(Math.abs(box.x - (width - box.w) / 2) < 1 && Math.abs(box.y - (height - box.h) / 2) < 1, 'centred');
      assert.ok(box.scrollW <= width && box.scrollH <= height, 'nothing to scroll');
      assert.equal(box.touch, 'none');
    });
  }

  test('start opens the game, the tutorial closes, a typed board word selects its block', async () => {
    const page = await freshPage();
    await script(page, 'frames 10');
    await startGame(page);
    let s = await state(page);
    assert.equal(s.isGameStart, true);
    assert.equal(s.isGamePause, false, 'the tutorial closed');
    const block = s.blocks.find((b) => b.word && !b.falling);
    assert.ok(block, 'a block with a word on the board');
    await page.keyboard.type(block.word.toLowerCase());
    await script(page, 'frames 1');
    assert.equal((await state(page)).input.toUpperCase(), block.word.toUpperCase(), 'the typed line');
    await page.keyboard.press('Enter');
    await script(page, 'frames 2');
    s = await state(page);
    const same = s.blocks.find((b) => b.x === block.x && b.y === block.y);
    assert.equal(same.isSelected, true, `${block.word} selected`);
    assert.deepEqual(page.errors, []);
  });

  test('a chain of three typed on the keyboard clears and scores', async () => {
    const page = await freshPage();
    await script(page, 'frames 10');
    await startGame(page);
    const s = await playChain(page);
    assert.ok(s.score > 0, `scored ${s.score}`);
    for (const w of CHAIN) assert.ok(!s.blocks.some((b) => b.word === w), `${w} cleared`);
    assert.deepEqual(page.errors, []);
  });
});

describe('saves on the browser storage', () => {
  // Both ways a page goes away: hidden (a phone switching apps: pause) and left (quit).
  const leaving = [
    ['hidden', (page) => setHidden(page, true), true],
    ['left', (page) => page.evaluate(() => window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: false}))), false],
  ];
  for (const [how, leave, pauses] of leaving) {
    test(`a game whose page is ${how} resumes after a reload`, async () => {
      const page = await freshPage();
      await script(page, 'frames 10');
      await startGame(page);
      await playChain(page);
      const before = await state(page);
      assert.ok(before.score > 0);
      await leave(page);
      if (pauses) assert.equal((await state(page)).isGamePause, true, 'paused by the page going away');
      await page.evaluate(() => window.wordfuse.whenSaved());
      await page.reload({waitUntil: 'load'});
      await page.waitForFunction(() => window.wordfuse && document.getElementById('status') === null);
      await script(page, 'frames 10');
      await startGame(page);
      const after = await state(page);
      assert.equal(after.score, before.score, 'the score came back');
      // Cells and colours come back (words only where the word list still has them).
      const board = (s) => s.blocks.map((b) => `${b.x},${b.y},${b.color}`).sort();
      assert.deepEqual(board(after), board(before), 'the same board');
    });
  }

  test('volumes set in the settings survive a reload', async () => {
    const page = await freshPage();
    await script(page, 'frames 10');
    await script(page, 'click ButtonSetting');
    await script(page, 'seconds 1');
    await script(page, 'slide SliderBGM 0.3');
    await script(page, 'slide SliderSFX 0.6');
    await script(page, 'click ButtonSettingClose');
    await script(page, 'seconds 1');
    await page.evaluate(() => window.wordfuse.whenSaved());
    await page.reload({waitUntil: 'load'});
    await page.waitForFunction(() => window.wordfuse && document.getElementById('status') === null);
    await script(page, 'frames 10');
    await script(page, 'click ButtonSetting');
    await script(page, 'seconds 1');
    assert.equal((await find(page, 'SliderBGM')).value, 0.3);
    assert.equal((await find(page, 'SliderSFX')).value, 0.6);
  });
});

describe('sound', () => {
  test('the title music plays through WebAudio, decoded from Ogg, at the volume the settings give', async () => {
    const page = await freshPage();
    await script(page, 'frames 10');
    const music = () => page.evaluate(() => {
      const v = [...WF.voices.values()].find((x) => x.loop && !x.stopped);
      return v && v.source ? {gain: v.gain.gain.value, seconds: v.duration} : null;
    });
    await page.waitForFunction(() => [...WF.voices.values()].some((x) => x.loop && x.source), {timeout: 20000});
    const first = await music();
    assert.ok(first.seconds > 10, `a music track of ${first.seconds} s`);
    assert.ok(first.gain > 0);
    await script(page, 'click ButtonSetting');
    await script(page, 'seconds 1');
    await script(page, 'seconds 2');  // past the music's fade-in
    const before = (await find(page, 'SliderBGM')).value;
    const settled = await music();
    await script(page, 'slide SliderBGM 0.25');
    await script(page, 'frames 2');
    const after = await music();
    assert.ok(Math.abs(after.gain - settled.gain * 0.25 / before) < 0.01, `gain ${settled.gain} → ${after.gain}`);
    assert.deepEqual(page.errors, []);
  });
});
