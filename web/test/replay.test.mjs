// Replays across the two builds: the committed corpus (tests/replays) re-run in Chromium by the
// browser build's own check answers as `wordfuse --verify` does on the desktop, file for file;
// and a game the browser build recorded verifies on the desktop build.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {launch, openGame, script, serve} from './support.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const nativeProgram = process.env.WF_NATIVE || path.resolve(root, 'build/wordfuse');
const corpusDir = path.join(root, 'tests/replays');

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

// The desktop program's verdicts, one parsed line a file, and its exit status.
function desktopVerify(files) {
  let out, status = 0;
  try {
    out = execFileSync(nativeProgram, ['--verify', ...files, '--data-dir', path.join(root, 'data')],
                       {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
  } catch (e) {
    out = e.stdout;
    status = e.status;
  }
  return {status, verdicts: out.split('\n').filter((l) => l).map((l) => JSON.parse(l))};
}

// A verifying page's verdicts for files put into its file system.
async function pageVerify(files) {
  const context = await browser.createBrowserContext();
  try {
    const page = await openGame(browser, server.url.replace(/\/$/, '/?verify'), {scripted: false, page: await context.newPage()});
    const named = files.map((f) => ({name: path.basename(f), bytes: readFileSync(f).toString('base64')}));
    const text = await page.evaluate((list) => {
      FS.mkdirTree('/check');
      const paths = list.map(({name, bytes}) => {
        const bin = atob(bytes);
        const data = new Uint8Array(bin.length);
        for (let i = 0; i < bin.length; ++i) data[i] = bin.charCodeAt(i);
        FS.writeFile('/check/' + name, data);
        return '/check/' + name;
      });
      return window.wordfuse.verify(paths);
    }, named);
    assert.deepEqual(page.errors, []);
    return text.split('\n').filter((l) => l).map((l) => JSON.parse(l));
  } finally {
    await context.close();
  }
}

const skip = !existsSync(nativeProgram) && `no ${nativeProgram}`;
const withoutFile = ({file, ...rest}) => rest;  // eslint-disable-line no-unused-vars

test('the replay corpus verifies in Chromium as on the desktop, and a tampered one fails alike', {skip}, async () => {
  const corpus = readdirSync(corpusDir).filter((f) => f.endsWith('.wfr')).sort().map((f) => path.join(corpusDir, f));
  assert.ok(corpus.length >= 4, `${corpus.length} replays in the corpus`);
  // One with a byte of its last state hash changed: its game is the same, its proof not.
  const scratch = mkdtempSync(path.join(os.tmpdir(), 'wordfuse-replays-'));
  try {
    const bytes = readFileSync(corpus[0]);
    const tampered = Buffer.from(bytes);
    tampered[tampered.length - 30] ^= 0x01;
    const tamperedFile = path.join(scratch, 'tampered.wfr');
    writeFileSync(tamperedFile, tampered);
    const files = [...corpus, tamperedFile];
    const desktop = desktopVerify(files);
    const page = await pageVerify(files);
    assert.equal(page.length, files.length, 'one verdict a file');
    for (let i = 0; i < files.length; ++i) {
      assert.deepEqual(withoutFile(page[i]), withoutFile(desktop.verdicts[i]), path.basename(files[i]));
    }
    for (let i = 0; i < corpus.length; ++i) assert.equal(page[i].valid, true, `${path.basename(corpus[i])}: ${page[i].reason}`);
    assert.equal(page[corpus.length].valid, false, 'the tampered replay is refused');
    assert.notEqual(page[corpus.length].reason, '');
  } finally {
    rmSync(scratch, {recursive: true, force: true});
  }
});

test('a game the browser build recorded verifies on the desktop build', {skip}, async () => {
  const context = await browser.createBrowserContext();
  const scratch = mkdtempSync(path.join(os.tmpdir(), 'wordfuse-replays-'));
  try {
    const page = await openGame(browser, server.url, {page: await context.newPage()});
    // The bot starts a game from the title and plays it to its end, a minute of its time a line.
    await script(page, 'frames 1');
    for (let i = 0; i < 12; ++i) {
      const done = await script(page, 'autoplay 60 300:0.95');
      if (done.games > 0) break;
    }
    const files = await page.evaluate(() => {
      const dir = '/save/replays';
      return FS.readdir(dir).filter((n) => n.endsWith('.wfr')).map((n) => {
        const data = FS.readFile(dir + '/' + n);
        let bin = '';
        for (let i = 0; i < data.length; ++i) bin += String.fromCharCode(data[i]);
        return {name: n, bytes: btoa(bin)};
      });
    });
    // The bot goes on to the next game after a game over: each finished one left its replay.
    assert.ok(files.length >= 1, 'a finished game left its replay');
    const written = files.map(({name, bytes}) => {
      const file = path.join(scratch, name);
      writeFileSync(file, Buffer.from(bytes, 'base64'));
      return file;
    });
    const desktop = desktopVerify(written);
    assert.equal(desktop.status, 0, JSON.stringify(desktop.verdicts));
    assert.equal(desktop.verdicts.length, written.length);
    for (const v of desktop.verdicts) {
      assert.equal(v.valid, true, JSON.stringify(v));
      assert.ok(v.score > 0 && v.gameTime > 60, JSON.stringify(v));
    }
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
    rmSync(scratch, {recursive: true, force: true});
  }
});
