// Runs before the game: the save folder comes back from the browser's storage and the bundled
// font is ready to measure with, then main starts. Also the page's hooks: visibility as pause and
// resume, leaving the page as quit, and window.wordfuse for scripted runs.
Module['preRun'] = Module['preRun'] || [];

// The font's ascender and descender (of its horizontal header) in ems: the desktop's font library
// makes its line height and ascent of them, which the browser's text metrics only round.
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
  return {ascent: view.getInt16(tables.hhea + 4) / unitsPerEm, descent: -view.getInt16(tables.hhea + 6) / unitsPerEm};
}
Module['preRun'].push(function() {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('wordfuse-saves');
  FS.syncfs(true, function(err) {
    if (err) console.warn('wordfuse: saves not read back: ' + err);
    removeRunDependency('wordfuse-saves');
  });
  addRunDependency('wordfuse-font');
  var url = Module['fontUrl'] || 'DejaVuSans-Bold.ttf';
  fetch(url).then(function(response) {
    if (!response.ok) throw new Error(url + ': ' + response.status);
    return response.arrayBuffer();
  }).then(function(bytes) {
    Module['fontMetrics'] = fontMetrics(new DataView(bytes));
    return new FontFace('WordfuseSans', bytes).load();
  }).then(function(loaded) {
    document.fonts.add(loaded);
    removeRunDependency('wordfuse-font');
  }, function(err) {
    // The browser's own sans then measures and draws: the game still runs.
    console.warn('wordfuse: font not loaded: ' + err);
    removeRunDependency('wordfuse-font');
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
  };
  if (typeof window !== 'undefined') window['wordfuse'] = api;
  Module['onGameStart'] = function() {
    var status = document.getElementById('status');
    if (status) status.remove();
    ready();
  };

  document.addEventListener('visibilitychange', function() {
    if (!Module['calledRun']) return;
    var hidden = document.visibilityState === 'hidden';
    Module['_wf_web_pause'](hidden ? 1 : 0);
    // A page in the background is silent, as an app in the background is.
    if (typeof WF !== 'undefined' && WF.audio) { if (hidden) WF.audio.suspend(); else WF.audio.resume(); }
  });
  window.addEventListener('pagehide', function() {
    if (Module['calledRun']) Module['_wf_web_quit']();
  });
  // A page brought back from the browser's cache has already quit: it starts again.
  window.addEventListener('pageshow', function(e) { if (e.persisted) location.reload(); });
})();
