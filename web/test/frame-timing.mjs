// The game screen's frame time on a phone: Chromium's phone emulation (a 390 × 844 viewport at
// three device pixels a point, touch, the CPU slowed four times), the game started with taps and
// played by itself for a few seconds; the page times each frame it runs. Prints the numbers and
// fails when the 95th percentile is over one 60 Hz frame (16.7 ms).
//   node frame-timing.mjs [--screenshot FILE]
import {find, launch, openGame, script, serve, toPage} from './support.js';

const kBudgetMs = 1000 / 60;
const shotAt = process.argv.indexOf('--screenshot');
const shotFile = shotAt > 0 ? process.argv[shotAt + 1] : null;

const server = await serve();
const browser = await launch();
let failed = false;
try {
  const page = await browser.newPage();
  await page.emulate({
    viewport: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false},
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36',
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
  await openGame(browser, server.url, {scripted: false, page, viewport: null});
  const wait = (ms) => new Promise((r) => setTimeout(r, ms));
  const tap = async (name) => {
    const at = (await find(page, name)).pos;
    const p = await toPage(page, at[0], at[1]);
    await page.touchscreen.tap(p.x, p.y);
  };
  await wait(1500);
  await tap('ButtonGameStart');
  await wait(2500);
  await tap('ButtonTutorialClose');
  await wait(5000);  // the countdown and the board's first fill
  // Someone typing while the frames are timed: a word of the board, a letter every 80 ms, Enter.
  await page.evaluate(() => { window.Module.frameTimes = []; });
  const until = Date.now() + 6000;
  while (Date.now() < until) {
    const board = (await script(page, 'state')).state.blocks.filter((b) => b.word && !b.falling && !b.isSelected);
    if (board.length === 0) { await wait(200); continue; }
    await page.keyboard.type(board[0].word.toLowerCase(), {delay: 80});
    await page.keyboard.press('Enter');
  }
  const times = await page.evaluate(() => window.wordfuse.frameTimes());
  const state = (await script(page, 'state')).state;
  // Half the device's pixels: sharp enough for the README, a quarter of the file.
  if (shotFile) await page.screenshot({path: shotFile, clip: {x: 0, y: 0, width: 390, height: 844, scale: 0.5}});
  times.sort((a, b) => a - b);
  const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
  const mean = times.reduce((a, b) => a + b, 0) / Math.max(1, times.length);
  console.log(`frame-timing: ${times.length} frames of the game screen (score ${state.score}, level ${state.curLevel}), ` +
              `median ${at(0.5).toFixed(2)} ms, mean ${mean.toFixed(2)} ms, 95th percentile ${at(0.95).toFixed(2)} ms, ` +
              `longest ${times[times.length - 1].toFixed(2)} ms (budget ${kBudgetMs.toFixed(1)} ms)`);
  // The frames timed are of a game in play: one a stray blur paused shows the pause menu instead.
  if (state.isGamePause || !state.isGameStart) {
    console.log('frame-timing: the game was not in play while its frames were timed');
    failed = true;
  } else if (times.length < 30) {
    console.log('frame-timing: too few frames ran');
    failed = true;
  } else if (at(0.95) > kBudgetMs) {
    console.log('frame-timing: over budget');
    failed = true;
  }
  if (page.errors.length) {
    console.log('frame-timing: page errors: ' + page.errors.join('; '));
    failed = true;
  }
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
