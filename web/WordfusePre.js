// Runs before the game: the save folder comes back from the browser's storage and the bundled
// font is ready to measure with, then main starts. Also the page's hooks: visibility as pause and
// resume, leaving the page as quit, and window.wordfuse for scripted runs.
Module['preRun'] = Module['preRun'] || [];

// What the desktop's font library (FreeType through SDL2_ttf) lays text out with, read from the
// font file itself so that every browser measures alike: the ascender and descender of the
// horizontal header in ems (its line height and ascent), and for each letter its advance and the
// left and right ends of its outline in font units (its glyph's box), found through the character
// map. A file without those tables answers only the vertical metrics.
function fontMetrics(view) {
  var tables = {};
  var count = view.getUint16(4);
  for (var i = 0; i < count; ++i) {
    var at = 12 + 16 * i;
    var tag = String.fromCharCode(view.getUint8(at), view.getUint8(at + 1), view.getUint8(at + 2), view.getUint8(at + 3));
    tables[tag] = view.getUint32(at + 8);
  }
  if (tables.head === undefined || tables.hhea === undefined) return null;
  var unitsPerEm = view.getUint16(tables.head + 18);
  var font = {ascent: view.getInt16(tables.hhea + 4) / unitsPerEm, descent: -view.getInt16(tables.hhea + 6) / unitsPerEm,
              unitsPerEm: unitsPerEm, glyph: null};
  if (['cmap', 'hmtx', 'loca', 'glyf', 'maxp'].some(function(t) { return tables[t] === undefined; })) return font;
  var glyphCount = view.getUint16(tables.maxp + 4);
  var metricCount = view.getUint16(tables.hhea + 34);
  var longOffsets = view.getInt16(tables.head + 50) !== 0;
  // The Unicode character maps: segments of the basic plane (format 4), groups of all planes (12).
  var segments = -1, groups = -1;
  var maps = view.getUint16(tables.cmap + 2);
  for (i = 0; i < maps; ++i) {
    var record = tables.cmap + 4 + 8 * i;
    var platform = view.getUint16(record), encoding = view.getUint16(record + 2);
    var table = tables.cmap + view.getUint32(record + 4);
    var format = view.getUint16(table);
    if (format === 4 && (platform === 0 || (platform === 3 && encoding === 1))) segments = table;
    if (format === 12 && (platform === 0 || (platform === 3 && encoding === 10))) groups = table;
  }
  function glyphIndex(code) {
    if (groups >= 0) {
      for (var lo = 0, hi = view.getUint32(groups + 12) - 1; lo <= hi;) {
        var mid = (lo + hi) >> 1, g = groups + 16 + 12 * mid;
        var first = view.getUint32(g), last = view.getUint32(g + 4);
        if (code < first) hi = mid - 1;
        else if (code > last) lo = mid + 1;
        else return view.getUint32(g + 8) + code - first;
      }
      return 0;
    }
    if (segments < 0 || code > 0xffff) return 0;
    var n = view.getUint16(segments + 6) >> 1;
    var ends = segments + 14, starts = ends + 2 * n + 2, deltas = starts + 2 * n, ranges = deltas + 2 * n;
    for (var s = 0; s < n; ++s) {
      if (code > view.getUint16(ends + 2 * s)) continue;
      var start = view.getUint16(starts + 2 * s);
      if (code < start) return 0;
      var delta = view.getUint16(deltas + 2 * s), range = view.getUint16(ranges + 2 * s);
      if (range === 0) return (code + delta) & 0xffff;
      var index = view.getUint16(ranges + 2 * s + range + 2 * (code - start));
      return index === 0 ? 0 : (index + delta) & 0xffff;
    }
    return 0;
  }
  // A letter the font lacks is its first glyph, as FreeType draws it. An empty outline (a space)
  // has no ends.
  font.glyph = function(code) {
    var g = glyphIndex(code);
    if (g >= glyphCount) g = 0;
    var advance = view.getUint16(tables.hmtx + 4 * Math.min(g, metricCount - 1));
    var start = longOffsets ? view.getUint32(tables.loca + 4 * g) : 2 * view.getUint16(tables.loca + 2 * g);
    var end = longOffsets ? view.getUint32(tables.loca + 4 * g + 4) : 2 * view.getUint16(tables.loca + 2 * g + 2);
    if (end <= start) return {advance: advance, outline: false, xMin: 0, xMax: 0};
    var at = tables.glyf + start;
    return {advance: advance, outline: true, xMin: view.getInt16(at + 2), xMax: view.getInt16(at + 6)};
  };
  return font;
}
// One tab plays at a time: two would each write the same saves over the other's. The tab that
// holds the lock "wordfuse-play" (the Web Locks API) plays; another waits for it behind a notice
// with a button that asks the playing tab, over a BroadcastChannel, to stand down: it saves, waits
// until IndexedDB holds every save, lets the lock go and shows the same notice. The waiting tab
// then gets the lock, reads the saves and starts. A tab that stood down plays again by reloading
// and asking in its turn. Without Web Locks (an old browser) every tab plays, as before.
var kTurnLock = 'wordfuse-play';
var kTakeKey = 'wordfuse-take';
var turn = {channel: null, release: null, granted: false, leaving: false, takeWaiting: false};

function showAnotherTab(onPlayHere) {
  var box = document.getElementById('another-tab');
  if (!box) {
    box = document.createElement('div');
    box.id = 'another-tab';
    var line = document.createElement('p');
    line.textContent = 'Wordfuse is open in another tab';
    var button = document.createElement('button');
    button.id = 'play-here';
    button.type = 'button';
    button.textContent = 'Play here';
    box.appendChild(line);
    box.appendChild(button);
    document.body.appendChild(box);
  }
  box.querySelector('button').onclick = function() { onPlayHere(); };
  box.style.display = '';
}

function hideAnotherTab() {
  var box = document.getElementById('another-tab');
  if (box) box.style.display = 'none';
}

function askForTurn() { if (turn.channel) turn.channel.postMessage({take: true}); }

function standDown() {
  if (turn.leaving || !turn.release) return;
  if (!Module['calledRun'] || !Module['gameStarted']) { turn.takeWaiting = true; return; }
  turn.leaving = true;
  Module['_wf_web_quit']();
  WF.whenSaved().then(function() {
    WF.standDown = true;
    turn.release();
    turn.release = null;
    showAnotherTab(function() {
      try { sessionStorage.setItem(kTakeKey, '1'); } catch (e) {}
      location.reload();
    });
  });
}

function takeTurn(then) {
  if (!navigator.locks || typeof BroadcastChannel !== 'function') { then(); return; }
  turn.channel = new BroadcastChannel('wordfuse-tabs');
  turn.channel.onmessage = function(e) { if (e.data && e.data.take && turn.granted) standDown(); };
  var taking = false;
  try { taking = sessionStorage.getItem(kTakeKey) === '1'; sessionStorage.removeItem(kTakeKey); } catch (e) {}
  if (taking) askForTurn();
  navigator.locks.request(kTurnLock, function() {
    turn.granted = true;
    hideAnotherTab();
    return new Promise(function(resolve) {
      turn.release = resolve;
      then();
    });
  });
  // The lock of the page this one replaced (a reload) goes a moment after it: no notice for that.
  setTimeout(function() { if (!turn.granted) showAnotherTab(askForTurn); }, 400);
}

Module['preRun'].push(function() {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('wordfuse-saves');
  // The saves are read only once this page has the turn: what the tab before it wrote is in
  // IndexedDB by then.
  takeTurn(function() { FS.syncfs(true, function(err) {
    if (err) {
      console.warn('wordfuse: saves not read back: ' + err);
      // Nothing is kept then, not even in the journal: the title says so.
      Module['storageRefused'] = true;
      WF.standDown = true;
    } else if (WF.replayJournal('/save')) {
      WF.sync();
    }
    removeRunDependency('wordfuse-saves');
  }); });
  // The faces in the order of platform/FontFace.h: each is fetched beside the program and added
  // as a font face; one that fails leaves the browser drawing it in the regular face.
  var faces = [{family: 'WordfuseSans', url: Module['fontUrl'] || 'DejaVuSans-Bold.ttf'},
               {family: 'WordfuseSansCondensed', url: Module['condensedFontUrl'] || 'DejaVuSansCondensed-Bold.ttf'}];
  Module['fontMetrics'] = [];
  Module['fontsLoaded'] = [];
  faces.forEach(function(face, index) {
    var dependency = 'wordfuse-font-' + index;
    addRunDependency(dependency);
    fetch(face.url).then(function(response) {
      if (!response.ok) throw new Error(face.url + ': ' + response.status);
      return response.arrayBuffer();
    }).then(function(bytes) {
      Module['fontMetrics'][index] = fontMetrics(new DataView(bytes));
      return new FontFace(face.family, bytes).load();
    }).then(function(loaded) {
      document.fonts.add(loaded);
      Module['fontsLoaded'][index] = true;
      removeRunDependency(dependency);
    }, function(err) {
      // The browser's own sans (or the regular face) then measures and draws: the game still runs.
      console.warn('wordfuse: font not loaded: ' + err);
      removeRunDependency(dependency);
    });
  });
});

(function() {
  var ready;
  var api = {
    ready: new Promise(function(resolve) { ready = resolve; }),
    // One script line, answered with the JSON line(s) a scripted run prints for it.
    script: function(line) { return ccall('wf_web_script', 'string', ['string'], [String(line)]).replace(/\n$/, ''); },
    // Resolves once every save made so far is in the browser's storage.
    whenSaved: function() { return WF.whenSaved(); },
    // Milliseconds each recent frame took, as the page timed them.
    frameTimes: function() { return (Module['frameTimes'] || []).slice(); },
    // For each recent animation frame: [game ticks it ran, canvas draws].
    frameTicks: function() { return (Module['frameTicks'] || []).slice(); },
    // On a page opened with ?verify: each replay file named (paths in the page's file system)
    // re-run as `wordfuse --verify` does; its JSON lines.
    verify: function(files) { return ccall('wf_web_verify', 'string', ['string'], [files.join('\n')]); },
  };
  if (typeof window !== 'undefined') window['wordfuse'] = api;
  Module['onGameStart'] = function() {
    var status = document.getElementById('status');
    if (status) status.remove();
    Module['gameStarted'] = true;
    ready();
    if (turn.takeWaiting) standDown();
  };

  // A page hidden, or about to go (a reload, a link followed, the tab closed), saves the game
  // as it stands and journals what IndexedDB does not hold yet before the handler returns: the
  // browser may end the page before an IndexedDB write would finish. Each of the three comes
  // first in some browser and some way of leaving; the later ones find nothing left to do.
  document.addEventListener('visibilitychange', function() {
    if (!Module['calledRun']) return;
    var hidden = document.visibilityState === 'hidden';
    Module['_wf_web_pause'](hidden ? 1 : 0);
    if (hidden) WF.journal();
    // A page in the background is silent, as an app in the background is.
    if (typeof WF !== 'undefined' && WF.audio) { if (hidden) WF.audio.suspend(); else WF.audio.resume(); }
  });
  function leave() {
    if (!Module['calledRun']) return;
    Module['_wf_web_quit']();
    WF.journal();
  }
  window.addEventListener('pagehide', leave);
  window.addEventListener('beforeunload', leave);
  // A page brought back from the browser's cache has already quit: it starts again.
  window.addEventListener('pageshow', function(e) { if (e.persisted) location.reload(); });
})();
