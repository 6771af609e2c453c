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

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

test('the page answers a script as the desktop program does', {skip: !existsSync(nativeProgram) && `no ${nativeProgram}`}, async () => {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'wordfuse-script-'));
  let expected;
  try {
    writeFileSync(path.join(dir, 'run.script'), SCRIPT.join('\n') + '\n');
    try {
      expected = execFileSync(nativeProgram, ['--headless', '--save-dir', dir, '--script', path.join(dir, 'run.script')],
                              {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
    } catch (e) {
      expected = e.stdout;  // the unknown command ends the run with status 2, after its answer
    }
  } finally {
    rmSync(dir, {recursive: true, force: true});
  }
  const page = await openGame(browser, server.url);
  const answers = [];
  for (const line of SCRIPT) answers.push(await page.evaluate((l) => window.wordfuse.script(l), line));
  const want = expected.split('\n').filter((l) => l.length > 0);
  const got = answers.join('\n').split('\n').filter((l) => l.length > 0);
  assert.equal(got.length, want.length, 'as many answers');
  for (let i = 0; i < want.length; ++i) assert.deepEqual(JSON.parse(got[i]), JSON.parse(want[i]), `answer ${i + 1}`);
  assert.match(got[got.length - 1], /unknown command/);
});
