// The page's server (scripts/web-serve.py): the first load sent compressed, as the README gives
// its size, the plain bytes to a client that takes no gzip, and nothing from outside the site.
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, symlinkSync, writeFileSync} from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';
import zlib from 'node:zlib';

import {find, launch, openGame, serve, siteDir} from './support.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const readme = readFileSync(path.resolve(here, '../../README.md'), 'utf8');

let server, browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  server?.close();
});

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers}, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

// A request line sent as written, so no client tidies its path first.
function rawGet(port, target) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, '127.0.0.1', () => {
      socket.write(`GET ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n`);
    });
    const chunks = [];
    socket.on('data', (c) => chunks.push(c));
    socket.on('end', () => {
      const text = Buffer.concat(chunks).toString('latin1');
      resolve({status: Number(text.split(' ')[1]), text});
    });
    socket.on('error', reject);
  });
}

const siteFiles = readdirSync(siteDir).filter((f) => !f.endsWith('.gz'));

describe('the page server', () => {
  test('the first load comes compressed, about the size the README gives, and the game starts', async () => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
    const responses = new Map(), wire = new Map();
    cdp.on('Network.responseReceived', (e) => responses.set(e.requestId, e.response));
    cdp.on('Network.loadingFinished', (e) => wire.set(e.requestId, e.encodedDataLength));
    await openGame(browser, server.url, {scripted: false, page});
    assert.ok((await find(page, 'ButtonGameStart')).shown, 'the title is up');
    let onWire = 0, plain = 0;
    const loaded = [];
    for (const [id, response] of responses) {
      if (!wire.has(id) || !response.url.startsWith(server.url)) continue;
      const name = new URL(response.url).pathname.slice(1) || 'index.html';
      const size = statSync(path.join(siteDir, name)).size;
      loaded.push(name);
      onWire += wire.get(id);
      plain += size;
      if (size > 10000) {
        assert.equal(response.headers['Content-Encoding'] || response.headers['content-encoding'], 'gzip', `${name} compressed`);
      }
    }
    for (const name of ['index.html', 'wordfuse.js', 'wordfuse.wasm', 'wordfuse.data', 'DejaVuSans-Bold.ttf']) {
      assert.ok(loaded.includes(name), `${name} loaded (${loaded.join(', ')})`);
    }
    const mb = (n) => n / 1e6;
    console.log(`serve: the first load is ${mb(onWire).toFixed(2)} MB on the wire, ${mb(plain).toFixed(2)} MB uncompressed ` +
                `(${loaded.join(', ')})`);
    assert.ok(onWire < 0.7 * plain, `compressed: ${onWire} bytes on the wire for ${plain}`);
    const stated = readme.match(/The first\s+load[^.]*?is about ([0-9.]+) MB with gzip/);
    assert.ok(stated, 'the README gives the first load\'s size');
    const figure = Number(stated[1]) * 1e6;
    assert.ok(Math.abs(onWire - figure) <= 0.1 * figure, `${onWire} bytes on the wire, the README says about ${stated[1]} MB`);
    await context.close();
  });

  const encodings = [
    ['', false], ['gzip', true], ['deflate, gzip;q=0.5', true], ['gzip;q=0', false], ['br, deflate', false],
    ['*', true], ['*, gzip;q=0', false], ['identity', false],
  ];
  for (const [accept, zipped] of encodings) {
    test(`Accept-Encoding "${accept}" gets ${zipped ? 'the gzip twin' : 'the plain file'}, typed as the file`, async () => {
      for (const name of siteFiles) {
        const file = readFileSync(path.join(siteDir, name));
        const res = await get(server.url + name, accept ? {'Accept-Encoding': accept} : {});
        assert.equal(res.status, 200, name);
        assert.equal(res.headers.vary, 'Accept-Encoding', name);
        const hasTwin = readdirSync(siteDir).includes(name + '.gz');
        if (zipped && hasTwin) {
          assert.equal(res.headers['content-encoding'], 'gzip', name);
          assert.ok(res.body.length < file.length, `${name} smaller`);
          assert.deepEqual(zlib.gunzipSync(res.body), file, name);
        } else {
          assert.equal(res.headers['content-encoding'], undefined, name);
          assert.deepEqual(res.body, file, name);
        }
      }
    });
  }

  test('each file keeps its own type, compressed or not', async () => {
    const types = {'index.html': /^text\/html/, 'wordfuse.js': /^text\/javascript/, 'wordfuse.wasm': /^application\/wasm$/,
                   'wordfuse.data': /^application\/octet-stream$/, 'DejaVuSans-Bold.ttf': /^font\/ttf$/, 'icon.png': /^image\/png$/};
    for (const [name, type] of Object.entries(types)) {
      for (const accept of ['', 'gzip']) {
        const res = await get(server.url + name, accept ? {'Accept-Encoding': accept} : {});
        assert.match(res.headers['content-type'], type, `${name} with "${accept}"`);
      }
    }
    // The root is the page.
    assert.deepEqual((await get(server.url)).body, readFileSync(path.join(siteDir, 'index.html')));
  });

  test('no path leaves the site: a ".." in any spelling, or a link to a file outside, is refused', async () => {
    const top = mkdtempSync(path.join(os.tmpdir(), 'wf-serve-'));
    const site = path.join(top, 'site');
    const secret = 'the file outside the site';
    let local;
    try {
      writeFileSync(path.join(top, 'secret.txt'), secret);
      writeFileSync(path.join(top, 'secret.txt.gz'), zlib.gzipSync(secret));
      mkdirSync(site);
      writeFileSync(path.join(site, 'index.html'), '<p>inside</p>');
      symlinkSync(path.join(top, 'secret.txt'), path.join(site, 'out.txt'));
      // A twin that is a link out is not sent either: the plain file inside is.
      writeFileSync(path.join(site, 'page.txt'), 'inside');
      symlinkSync(path.join(top, 'secret.txt.gz'), path.join(site, 'page.txt.gz'));
      local = await serve(site);
      const port = Number(new URL(local.url).port);
      for (const target of ['/../secret.txt', '/%2e%2e/secret.txt', '/%2E%2E/secret.txt', '/..%2fsecret.txt',
                            '/..%5csecret.txt', '/./../secret.txt', '/out.txt', '/../site/out.txt', '/..']) {
        const res = await rawGet(port, target);
        assert.equal(res.status, 404, target);
        assert.ok(!res.text.includes(secret), `${target} sent nothing from outside`);
      }
      const page = await rawGet(port, '/page.txt');
      assert.equal(page.status, 200);
      assert.ok(page.text.endsWith('\r\n\r\ninside') && !/content-encoding/i.test(page.text), page.text);
      assert.equal((await rawGet(port, '/index.html')).status, 200, 'a file inside is served');
    } finally {
      local?.close();
      rmSync(top, {recursive: true, force: true});
    }
  });
});
