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

// The game on a page that came back (a page from the cache that has quit reloads itself: the
// one left behind is not taken for the new one).
async function waitForGame(page) {
  await page.waitForFunction(() => !window.leftBehind && window.wordfuse && document.getElementById('status') === null,
                             {timeout: 60000});
  await page.bringToFront();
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

describe('the window and the page', () => {
  test('the title offers no QUIT: a page is left, not quit', async () => {
    const page = await freshPage();
    await script(page, 'frames 30');
    const ui = (await script(page, 'ui')).ui;
    assert.ok(ui.some((e) => e.shown && e.path.endsWith('/ButtonGameStart')), 'the title is up');
    assert.deepEqual(ui.filter((e) => /ButtonAppQuit/.test(e.path)).map((e) => e.path), []);
  });

  // The page's blur and focus as the window's keyboard focus: a blur before play changes nothing,
  // a blur in play stops the clock with the pause menu up, and the focus coming back leaves it
  // paused until the player resumes.
  test('a blur in play pauses the game with its menu; one on the title does not touch the next game', async () => {
    const page = await freshPage();
    await script(page, 'frames 10');
    const blur = () => page.evaluate(() => window.dispatchEvent(new Event('blur')));
    const focus = () => page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await blur();
    await script(page, 'frames 2');
    await focus();
    await startGame(page);
    let s = await state(page);
    assert.equal(s.isGameStart, true);
    assert.equal(s.isGamePause, false, 'the blur on the title paused nothing');
    await blur();
    await script(page, 'frames 2');
    s = await state(page);
    assert.equal(s.isGamePause, true, 'paused by the blur');
    assert.ok(await find(page, 'UIGameMenuPanel'), 'the pause menu is up');
    const clock = s.gameTime;
    await focus();
    await script(page, 'seconds 1');
    s = await state(page);
    assert.equal(s.isGamePause, true, 'still paused with the keyboard back');
    assert.equal(s.gameTime, clock, 'the clock stood still');
    await find(page, 'UIGameMenuPanel');
    assert.deepEqual(page.errors, []);
  });
});

// A phone held sideways gets the page's hint over the game, and loses it upright; the hint is the
// page's alone: the game under it keeps running, unpaused, its clock going on.
const kTurnHint = 'Turn your phone upright to play';
const phone = (width, height) => ({width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                                   isLandscape: width > height});

async function turnHint(page) {
  return page.evaluate(() => {
    const hint = document.getElementById('turn');
    if (!hint) return null;
    const r = hint.getBoundingClientRect(), c = document.getElementById('canvas').getBoundingClientRect();
    const style = getComputedStyle(hint);
    return {text: hint.textContent, shown: style.display !== 'none' && style.visibility !== 'hidden' && r.width > 0,
            coversCanvas: r.left <= c.left && r.top <= c.top && r.right >= c.right && r.bottom >= c.bottom};
  });
}

describe('a phone on its side', () => {
  for (const [width, height, shown] of [[844, 390, true], [667, 375, true], [390, 844, false], [1200, 600, false],
                                        [480, 480, false]]) {
    test(`${width} × ${height}: the turn-your-phone hint is ${shown ? 'shown' : 'not shown'}`, async () => {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.emulate({viewport: phone(width, height),
                          userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
                                     'Chrome/124.0 Mobile Safari/537.36'});
      await openGame(browser, server.url, {page, viewport: null});
      const hint = await turnHint(page);
      assert.ok(hint, 'the page has the hint');
      assert.equal(hint.text, kTurnHint);
      assert.equal(hint.shown, shown);
      if (shown) assert.ok(hint.coversCanvas, 'the hint lies over the whole game');
      await context.close();
    });
  }

  test('turning the phone in play shows and hides the hint and neither pauses nor changes the game', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.emulate({viewport: phone(390, 844), userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile'});
    await openGame(browser, server.url, {page, viewport: null});
    await script(page, 'frames 10');
    await startGame(page);
    let s = await state(page);
    assert.equal(s.isGameStart, true);
    assert.equal(s.isGamePause, false);
    assert.equal((await turnHint(page)).shown, false, 'upright: no hint');
    await page.setViewport(phone(844, 390));
    await script(page, 'frames 2');
    assert.equal((await turnHint(page)).shown, true, 'sideways: the hint');
    const clock = (await state(page)).gameTime;
    await script(page, 'seconds 1');
    s = await state(page);
    assert.equal(s.isGamePause, false, 'the hint paused nothing');
    assert.ok(s.gameTime > clock, `the clock went on under the hint (${clock} to ${s.gameTime})`);
    await page.setViewport(phone(390, 844));
    await script(page, 'frames 2');
    assert.equal((await turnHint(page)).shown, false, 'upright again: no hint');
    s = await state(page);
    assert.equal(s.isGameStart, true);
    assert.equal(s.isGamePause, false);
    assert.deepEqual(page.errors, []);
    await context.close();
  });
});

// From level 4 on the board's words are set in the condensed face at the size the level's longest
// words fit. The page draws them where the game measured them: each word's white letters lie
// inside its box and not in the strip beside it (a face the page failed to load, or letters
// placed at the browser's own advances, spill over).
describe('block words', () => {
  test('at level 4 and beyond the condensed face is loaded and each word is drawn inside its box', async () => {
    const page = await freshPage({viewport: {width: 720, height: 1280}});
    assert.deepEqual(await page.evaluate(() => [Module.fontsLoaded[0] === true, Module.fontsLoaded[1] === true,
                                                document.fonts.check('20px WordfuseSansCondensed')]), [true, true, true]);
    await script(page, 'frames 10');
    await startGame(page);
    await script(page, 'autoplay 25 400:1');
    await script(page, 'seconds 1.5');
    const s = await state(page);
    assert.ok(s.curLevel >= 4, `level ${s.curLevel}`);
    const words = (await script(page, 'ui')).ui.filter((e) => e.shown && e.path === 'Canvas/Blocks/WordBlock/Back/Word' && e.text);
    assert.ok(words.length >= 10, `${words.length} words on the board`);
    const inks = await page.evaluate((boxes) => {
      const c = document.getElementById('canvas');
      const gl = c.getContext('webgl');
      const px = new Uint8Array(c.width * c.height * 4);
      gl.readPixels(0, 0, c.width, c.height, gl.RGBA, gl.UNSIGNED_BYTE, px);
      const white = (x, y) => {
        const o = ((c.height - 1 - y) * c.width + x) * 4;
        return px[o] > 200 && px[o + 1] > 200 && px[o + 2] > 200;
      };
      return boxes.map(([bx, by, bw, bh]) => {
        let inside = 0, outside = 0;
        for (let y = Math.ceil(by + 4); y < by + bh - 4; ++y) {
          for (let x = Math.floor(bx) - 6; x < Math.ceil(bx + bw) + 6; ++x) {
            if (!white(x, y)) continue;
            if (x >= bx - 1 && x <= bx + bw) ++inside;
            else ++outside;
          }
        }
        return {inside, outside};
      });
    }, words.map((w) => w.box));
    words.forEach((w, i) => {
      assert.ok(inks[i].inside > 20, `${w.text}: ${inks[i].inside} white pixels in its box`);
      assert.equal(inks[i].outside, 0, `${w.text}: white beside its box ${w.box}`);
    });
    assert.deepEqual(page.errors, []);
  });
});

describe('saves on the browser storage', () => {
  // A phone switching apps: the page hidden pauses the game and saves the board.
  test('a game whose page is hidden resumes after a reload', async () => {
    const page = await freshPage();
    await script(page, 'frames 10');
    await startGame(page);
    await playChain(page);
    const before = await state(page);
    assert.ok(before.score > 0);
    await setHidden(page, true);
    assert.equal((await state(page)).isGamePause, true, 'paused by the page going away');
    await page.evaluate(() => window.wordfuse.whenSaved());
    await page.reload({waitUntil: 'load'});
    await waitForGame(page);
    await script(page, 'frames 10');
    await startGame(page);
    const after = await state(page);
    assert.equal(after.score, before.score, 'the score came back');
    // Cells and colours come back (words only where the word list still has them).
    const board = (s) => s.blocks.map((b) => `${b.x},${b.y},${b.color}`).sort();
    assert.deepEqual(board(after), board(before), 'the same board');
  });

  // The page goes away in the middle of a game the way a player makes it go, with nothing sent
  // to it and no wait for its saves: the browser's own events are all it gets.
  const ways = [
    ['reloaded', async (page) => {
      await page.reload({waitUntil: 'load'});
      return page;
    }],
    // A page left for another site's is frozen whole in the back-forward cache, which keeps it
    // until it is back (then it starts again); a browser without that cache, or one that drops
    // the page from it, ends it.
    ['left for another site and come back to', async (page) => {
      await page.goto(server.url.replace('127.0.0.1', 'localhost') + 'LICENSE-DejaVu.txt', {waitUntil: 'load'});
      await page.goBack({waitUntil: 'load'});
      return page;
    }],
    ['closed, the game opened again in a new tab', async (page) => {
      const context = page.browserContext();
      await page.close();
      const next = await context.newPage();
      await next.setViewport({width: 450, height: 800});
      await next.goto(server.url + '?script', {waitUntil: 'load'});
      return next;
    }],
  ];
  const noPageCache = ['--disable-features=BackForwardCache'];
  for (const [how, away, args] of [...ways, [...ways[1].slice(0, 2), noPageCache]]) {
    test(`a game in play whose page is ${how} resumes at its score${args ? ' (no back-forward cache)' : ''}`, async () => {
      const other = args ? await launch(args) : null;
      try {
        const context = await (other || browser).createBrowserContext();
        let page = await openGame(other || browser, server.url, {page: await context.newPage()});
        await script(page, 'frames 10');
        await startGame(page);
        await playChain(page);
        // Played on past the game's own save of every few seconds, so only a save made as the page
        // went holds the game as it was then.
        await script(page, 'seconds 2.3');
        const before = await state(page);
        assert.ok(before.score > 0);
        assert.equal(before.isGamePause, false, 'in play when the page goes');
        await page.evaluate(() => { window.leftBehind = true; });
        page = await away(page);
        await waitForGame(page);
        await script(page, 'frames 10');
        // The resumed game waits, paused, for the player: its clock is where it stood.
        await script(page, 'click ButtonGameStart');
        await script(page, 'seconds 2');
        const after = await state(page);
        assert.equal(after.isGameStart, true);
        assert.equal(after.score, before.score, 'the score came back');
        assert.equal(after.curLevel, before.curLevel, 'the level came back');
        assert.ok(Math.abs(after.gameTime - before.gameTime) < 0.05, `the clock came back at ${after.gameTime}, left at ${before.gameTime}`);
        await page.browserContext().close();
      } finally {
        await other?.close();
      }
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

// Two tabs of the game in one browser: the second waits behind a notice while the first plays;
// its button has the first save and stand down, and the second then plays the first's game. The
// first's button takes it back, with what the second played.
describe('one tab at a time', () => {
  const kNotice = 'Wordfuse is open in another tab';
  const notice = (page) => page.evaluate(() => {
    const box = document.getElementById('another-tab');
    if (!box || getComputedStyle(box).display === 'none') return null;
    const button = box.querySelector('button');
    return {text: box.querySelector('p').textContent, button: button ? button.textContent : null};
  });
  const started = (page) => page.evaluate(() => !!window.wordfuse && document.getElementById('status') === null);

  test('a second tab waits behind the notice; play here moves the game to it and back, nothing lost', async () => {
    const context = await browser.createBrowserContext();
    const first = await openGame(browser, server.url, {page: await context.newPage()});
    await script(first, 'frames 10');
    await startGame(first);
    await playChain(first);
    await script(first, 'seconds 2.3');
    const played = await state(first);
    assert.ok(played.score > 0);

    const second = await context.newPage();
    await second.setViewport({width: 450, height: 800});
    await second.goto(server.url + '?script', {waitUntil: 'load'});
    await second.waitForFunction(() => document.getElementById('another-tab'), {timeout: 30000});
    assert.deepEqual(await notice(second), {text: kNotice, button: 'Play here'});
    assert.equal(await started(second), false, 'the second tab has not started the game');
    assert.equal(await notice(first), null, 'the first tab plays on');
    assert.equal((await state(first)).gameTime, played.gameTime);

    await second.click('#play-here');
    await second.waitForFunction(() => window.wordfuse && document.getElementById('status') === null, {timeout: 60000});
    await first.waitForFunction(() => {
      const box = document.getElementById('another-tab');
      return box && getComputedStyle(box).display !== 'none';
    }, {timeout: 30000});
    assert.deepEqual(await notice(first), {text: kNotice, button: 'Play here'}, 'the first tab stood down');
    assert.equal(await notice(second), null);
    await second.bringToFront();
    await script(second, 'frames 10');
    await script(second, 'click ButtonGameStart');
    await script(second, 'seconds 2');
    let s = await state(second);
    assert.equal(s.score, played.score, 'the second tab resumed the first one\'s game');
    assert.ok(Math.abs(s.gameTime - played.gameTime) < 0.05, `at its clock: ${s.gameTime}, left at ${played.gameTime}`);
    // The second tab plays on; the first takes the game back and finds it as the second left it.
    await script(second, 'click ButtonResume');
    await script(second, 'seconds 6');
    const moved = await state(second);
    assert.ok(moved.gameTime > s.gameTime + 1, `the second tab played on (${s.gameTime} to ${moved.gameTime})`);

    await first.evaluate(() => { window.leftBehind = true; });
    await first.bringToFront();
    await first.click('#play-here');
    await waitForGame(first);
    await second.waitForFunction(() => {
      const box = document.getElementById('another-tab');
      return box && getComputedStyle(box).display !== 'none';
    }, {timeout: 30000});
    await script(first, 'frames 10');
    await script(first, 'click ButtonGameStart');
    await script(first, 'seconds 2');
    s = await state(first);
    assert.equal(s.score, moved.score);
    assert.ok(Math.abs(s.gameTime - moved.gameTime) < 0.05, `the first tab is back at ${s.gameTime}, the second left at ${moved.gameTime}`);
    assert.deepEqual(first.errors, []);
    await context.close();
  });
});

// A browser that refuses the page IndexedDB (some private modes): the game plays all the same,
// and its first title says once that nothing will be kept; one with storage says nothing.
describe('storage refused', () => {
  const line = async (page) => {
    const ui = (await script(page, 'ui')).ui;
    return ui.find((e) => e.shown && e.path.endsWith('/TextSavesNotKept')) || null;
  };
  // Orange ink of the line inside its box (the title around it has none).
  const inkIn = (page, [x, y, w, h]) => page.evaluate((bx, by, bw, bh) => {
    const c = document.getElementById('canvas');
    const gl = c.getContext('webgl');
    const sx = c.width / 720, sy = c.height / 1280;
    const px = Math.floor(bx * sx), py = c.height - Math.ceil((by + bh) * sy), pw = Math.ceil(bw * sx), ph = Math.ceil(bh * sy);
    const out = new Uint8Array(pw * ph * 4);
    gl.readPixels(px, py, pw, ph, gl.RGBA, gl.UNSIGNED_BYTE, out);
    let n = 0;
    for (let i = 0; i < out.length; i += 4) if (out[i] > 200 && out[i + 1] > 130 && out[i + 1] < 210 && out[i + 2] < 130) ++n;
    return n;
  }, x, y, w, h);

  test('the game plays and the title says progress will not be kept', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      IDBFactory.prototype.open = function() { throw new DOMException('The user denied permission', 'SecurityError'); };
    });
    await openGame(browser, server.url, {page});
    await script(page, 'frames 30');
    const said = await line(page);
    assert.ok(said, 'a line on the title');
    assert.equal(said.text, 'Progress will not be kept in this browser');
    assert.ok(await inkIn(page, said.box) > 40, 'the line is drawn');
    await startGame(page);
    const s = await playChain(page);
    assert.ok(s.score > 0, `played and scored ${s.score}`);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('a browser that keeps the saves shows no such line', async () => {
    const page = await freshPage();
    await script(page, 'frames 30');
    assert.ok(await find(page, 'ButtonGameStart'));
    assert.equal(await line(page), null);
  });
});

// Two thumbs on the game's own keys, as the phone's touch screen reports them (CDP touch events):
// every finger that lands on a key types it, in the order the fingers land, however they lift.
describe('two thumbs on the keys', () => {
  const orders = [
    ['C down, A down, C up, A up', [['start', 'C'], ['start', 'A'], ['end', 'C'], ['end', 'A']]],
    ['C down, A down, A up, C up', [['start', 'C'], ['start', 'A'], ['end', 'A'], ['end', 'C']]],
    ['C down, C up, A down, A up', [['start', 'C'], ['end', 'C'], ['start', 'A'], ['end', 'A']]],
    ['C, A and T down together, then up', [['start', 'C'], ['start', 'A'], ['start', 'T'], ['end', 'T'], ['end', 'C'],
                                           ['end', 'A']]],
  ];
  for (const [name, steps] of orders) {
    test(`${name} types them in the order they landed`, async () => {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.emulate({viewport: phone(390, 844), userAgent: 'Mozilla/5.0 (Linux; Android 14) Mobile'});
      await openGame(browser, server.url, {page, viewport: null});
      await script(page, 'frames 10');
      await startGame(page);
      const cdp = await page.createCDPSession();
      const keys = {};
      for (const letter of new Set(steps.map(([, l]) => l))) {
        const key = await find(page, `Key_${letter}`);
        keys[letter] = await toPage(page, key.pos[0], key.pos[1]);
      }
      const ids = {C: 1, A: 2, T: 3};
      const down = new Set();
      for (const [kind, letter] of steps) {
        if (kind === 'start') down.add(letter);
        else down.delete(letter);
        // Each event lists the fingers down after it; one missing from the list has lifted.
        const touchPoints = [...down].map((l) => ({x: keys[l].x, y: keys[l].y, id: ids[l]}));
        const type = kind === 'start' ? 'touchStart' : touchPoints.length > 0 ? 'touchMove' : 'touchEnd';
        await cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
      }
      await script(page, 'frames 2');
      const want = steps.filter(([kind]) => kind === 'start').map(([, l]) => l).join('');
      assert.equal((await state(page)).input.toUpperCase(), want);
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }
});

// The page's game steps whole 1/60 s ticks whatever the screen's rate: the page's clock and its
// animation frames are the test's own here, stepped at 30, 60, 90 and 120 Hz and across a stall,
// so what each frame ran and drew is known exactly.
describe('the game clock', () => {
  async function pageOnOwnClock() {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      let now = 0;
      let waiting = [];
      performance.now = () => now;
      window.requestAnimationFrame = (f) => { waiting.push(f); return waiting.length; };
      window.stepFrames = (count, ms) => {
        for (let i = 0; i < count; ++i) {
          now += ms;
          const run = waiting;
          waiting = [];
          run.forEach((f) => f(now));
        }
      };
    });
    page.errors = [];
    page.on('pageerror', (e) => page.errors.push(String(e)));
    await page.setViewport({width: 450, height: 800});
    await page.goto(server.url, {waitUntil: 'load'});
    // Polled by the test's timer: the page's animation frames are its own.
    await page.waitForFunction(() => window.wordfuse && document.getElementById('status') === null, {polling: 50, timeout: 60000});
    return {page, context};
  }
  // Frames of the game on screen: [ticks, draws] each, over COUNT frames MS apart.
  const frames = (page, count, ms) => page.evaluate((n, d) => {
    window.stepFrames(1, d);  // the frame that ends the one before
    const before = window.wordfuse.frameTicks().length;
    window.stepFrames(n, d);
    return window.wordfuse.frameTicks().slice(before);
  }, count, ms);

  for (const hz of [30, 60, 90, 120]) {
    test(`at ${hz} Hz two seconds are 120 ticks, the canvas drawn at most once a frame`, async () => {
      const {page, context} = await pageOnOwnClock();
      const got = await frames(page, 2 * hz, 1000 / hz);
      assert.equal(got.length, 2 * hz);
      const ticks = got.reduce((n, [t]) => n + t, 0);
      assert.ok(Math.abs(ticks - 120) <= 1, `${ticks} ticks`);
      const most = Math.ceil(60 / hz);
      assert.ok(got.every(([t]) => t >= Math.floor(60 / hz) && t <= most), `ticks per frame ${[...new Set(got.map(([t]) => t))]}`);
      assert.ok(got.every(([, d]) => d <= 1), `draws per frame ${[...new Set(got.map(([, d]) => d))]}`);
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }

  test('after a stall of a second the game catches up a few ticks, not sixty', async () => {
    const {page, context} = await pageOnOwnClock();
    await frames(page, 10, 1000 / 60);
    const [stalled, ...next] = await frames(page, 5, 1000);
    assert.ok(stalled[0] >= 1 && stalled[0] <= 4, `${stalled[0]} ticks after the stall`);
    assert.ok(next.every(([t]) => t <= 4));
    const steady = await frames(page, 60, 1000 / 60);
    assert.ok(steady.every(([t]) => t === 1), 'one tick a frame at 60 Hz again');
    await context.close();
  });
});

// On a slow link the loading line counts every file of the first load: it climbs, and reads
// 100% only once the last file (program, data, both faces, the page script) has arrived.
describe('loading', () => {
  test('on a throttled link the loading line never reads 100% before the last file arrives', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(() => {
      const files = ['wordfuse.js', 'wordfuse.wasm', 'wordfuse.data', 'DejaVuSans-Bold.ttf', 'DejaVuSansCondensed-Bold.ttf'];
      window.loadingSeen = [];
      const arrived = () => files.filter((f) => performance.getEntriesByType('resource')
        .some((e) => e.name.split('?')[0].endsWith('/' + f) && e.responseEnd > 0));
      const watch = () => {
        const status = document.getElementById('status');
        if (!status) return;
        const look = () => window.loadingSeen.push({text: status.textContent, arrived: arrived()});
        look();
        new MutationObserver(look).observe(status, {childList: true, characterData: true, subtree: true});
      };
      document.addEventListener('DOMContentLoaded', watch);
    });
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions',
                   {offline: false, latency: 40, downloadThroughput: 1.2 * 1024 * 1024, uploadThroughput: 1024 * 1024});
    await page.goto(server.url + '?script', {waitUntil: 'load'});
    await page.waitForFunction(() => window.wordfuse && document.getElementById('status') === null, {timeout: 120000});
    const seen = await page.evaluate(() => window.loadingSeen);
    const percents = seen.map((s) => /([0-9]+)%/.exec(s.text)).filter((m) => m).map((m) => Number(m[1]));
    assert.ok(percents.some((p) => p > 0 && p < 100), `the line climbed: ${percents.join(' ')}`);
    for (const s of seen) {
      if (/100%/.test(s.text)) assert.equal(s.arrived.length, 5, `"${s.text}" with only ${s.arrived.join(', ')} arrived`);
    }
    for (let i = 1; i < percents.length; ++i) assert.ok(percents[i] >= percents[i - 1], `never back: ${percents.join(' ')}`);
    await context.close();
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
