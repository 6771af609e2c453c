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
