// Runs before the game: the save folder comes back from the browser's storage and the bundled
// font is ready to measure with, then main starts. Also the page's hooks: visibility as pause and
// resume, leaving the page as quit, and window.wordfuse for scripted runs.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('wordfuse-saves');
  FS.syncfs(true, function(err) {
    if (err) console.warn('wordfuse: saves not read back: ' + err);
    removeRunDependency('wordfuse-saves');
  });
  addRunDependency('wordfuse-font');
  var face = new FontFace('WordfuseSans', 'url(' + (Module['fontUrl'] || 'DejaVuSans-Bold.ttf') + ')');
  face.load().then(function(loaded) {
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
    Module['_wf_web_pause'](document.visibilityState === 'hidden' ? 1 : 0);
  });
  window.addEventListener('pagehide', function() {
    if (Module['calledRun']) Module['_wf_web_quit']();
  });
  // A page brought back from the browser's cache has already quit: it starts again.
  window.addEventListener('pageshow', function(e) { if (e.persisted) location.reload(); });
})();
