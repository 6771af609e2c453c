// The page's script function answers as a scripted run of the desktop program does: the same
// script, line by line, gives the same JSON lines in both.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {launch, openGame, serve} from './support.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const nativeProgram = process.env.WF_NATIVE || path.resolve(here, '../../build/wordfuse');

// A game from the title: start, the tutorial, the first fill, typing and a word on the board.
const SCRIPT = [
  'frames 1',
  'click ButtonGameStart',
  'seconds 2',
  'click ButtonTutorialClose',
  'seconds 4.1',
  'state',
  'type AKIN',
  'frames 3',
  'state',
  'events',
  'press Escape',
  'frames 2',
  'ui',
  'no-such-command',
];

// The bot plays the first levels; from level 4 on the board's words are set in the condensed
// face, and the page must choose the same face and size and lay each word out in the same box.
const LEVEL_SCRIPT = [
  'frames 1',
  'click ButtonGameStart',
  'seconds 2',
  'click ButtonTutorialClose',
  'seconds 4.1',
  'autoplay 25 400:1',
  'seconds 1.5',
  'state',
  'ui',
];

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// The desktop program's answers to a script, one JSON line each.
function desktopAnswers(lines) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'wordfuse-script-'));
  let out;
  try {
    writeFileSync(path.join(dir, 'run.script'), lines.join('\n') + '\n');
    try {
      out = execFileSync(nativeProgram, ['--headless', '--save-dir', dir, '--script', path.join(dir, 'run.script')],
                         {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
    } catch (e) {
      out = e.stdout;  // an unknown command ends the run with status 2, after its answer
    }
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
  return out.split('\n').filter((l) => l.length > 0);
}

// The page's answers, from a fresh browser profile: no saves, as the desktop's empty save folder.
async function pageAnswers(lines) {
  const context = await browser.createBrowserContext();
  const page = await openGame(browser, server.url, {page: await context.newPage()});
  const answers = [];
  for (const line of lines) answers.push(await page.evaluate((l) => window.wordfuse.script(l), line));
  await context.close();
  return answers.join('\n').split('\n').filter((l) => l.length > 0);
}

const skip = !existsSync(nativeProgram) && `no ${nativeProgram}`;

for (const [name, lines] of [['a game from the title', SCRIPT], ['a board at level 4 or beyond', LEVEL_SCRIPT]]) {
  test(`the page answers a script as the desktop program does: ${name}`, {skip}, async () => {
    const want = desktopAnswers(lines);
    const got = await pageAnswers(lines);
    assert.equal(got.length, want.length, 'as many answers');
    for (let i = 0; i < want.length; ++i) assert.deepEqual(JSON.parse(got[i]), JSON.parse(want[i]), `answer ${i + 1}`);
    if (lines === SCRIPT) assert.match(got[got.length - 1], /unknown command/);
    if (lines === LEVEL_SCRIPT) {
      const level = JSON.parse(got.find((l) => l.startsWith('{"state"'))).state.curLevel;
      assert.ok(level >= 4, `the bot reached level ${level}`);
    }
  });
}

// The one place the two differ on purpose: a desktop window can be closed from the title, a page
// is left instead.
test('the title: the desktop program offers QUIT, the page does not', {skip}, async () => {
  const lines = ['frames 30', 'ui'];
  const quit = (answers) => JSON.parse(answers[answers.length - 1]).ui.some((e) => e.shown && e.path === 'Canvas/ButtonAppQuit');
  assert.equal(quit(desktopAnswers(lines)), true, 'the desktop title has QUIT');
  assert.equal(quit(await pageAnswers(lines)), false, 'the page title has none');
});
