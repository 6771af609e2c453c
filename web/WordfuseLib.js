// The page side of the browser backend (platform/web/WebBackend.cpp): WebGL drawing of the draw
// list, text with the bundled font, pictures decoded by the browser, WebAudio voices, the page's
// input queued for the engine's poll, and the save folder's sync to IndexedDB.
var WordfuseLib = {
  $WF__deps: ['$FS'],
  $WF: {
    canvas: null,
    gl: null,
    program: null,
    loc: {},
    vbo: null,
    ibo: null,
    white: null,
    pictures: {},   // by file: {tex, state: 'loading' | 'ready' | 'failed'}
    runs: null,      // text textures (a Map), least recently used first
    runCanvas: null,
    runContext: null,
    metrics: {},     // by face and pixel size: {height, ascent}
    advances: {},    // by face and pixel size: letter → [advance, ink's left, ink's right] in whole pixels
    redraw: false,
    events: [],
    pointerId: null,
    pointerAt: [0, 0],
    draws: 0,        // canvas draws since the last animation frame ended
    audio: null,
    clips: {},       // by file: {buffer, state, waiting: [voices]}
    voices: null,    // a Map by voice id
    lastVoice: 0,
    saveDirty: false,
    syncing: false,
    syncWaiters: [],
    // By face (platform/FontFace.h): regular bold, condensed bold.
    fontFamilies: ['WordfuseSans', 'WordfuseSansCondensed'],
    maxRuns: 512,

    init: function() {
      // Maps are made here: the library's object literal is copied into the page as text.
      if (!WF.runs) WF.runs = new Map();
      if (!WF.voices) WF.voices = new Map();
      if (!WF.batch) {
        WF.batch = {verts: new Float32Array(8 * 4096), nv: 0, idx: new Uint16Array(6 * 4096), ni: 0, cmds: [], clip: null};
      }
      if (WF.gl) return true;
      var canvas = Module['canvas'] || document.getElementById('canvas');
      if (!canvas) return false;
      WF.canvas = canvas;
      var gl = canvas.getContext('webgl', {alpha: false, antialias: false, depth: false, stencil: false,
                                           premultipliedAlpha: false, preserveDrawingBuffer: true});
      if (!gl) { console.error('wordfuse: no WebGL'); return false; }
      WF.gl = gl;
      var vs = 'attribute vec2 a_pos; attribute vec2 a_uv; attribute vec4 a_color; varying vec2 v_uv; varying vec4 v_color;' +
               'void main() { v_uv = a_uv; v_color = a_color;' +
               ' gl_Position = vec4(a_pos.x / 360.0 - 1.0, 1.0 - a_pos.y / 640.0, 0.0, 1.0); }';
      var fs = 'precision mediump float; uniform sampler2D u_tex; varying vec2 v_uv; varying vec4 v_color;' +
               'void main() { gl_FragColor = texture2D(u_tex, v_uv) * v_color; }';
      function shader(type, src) {
        var s = gl.createShader(type); gl.shaderSource(s, src); gl.compileShader(s); return s;
      }
      var p = gl.createProgram();
      gl.attachShader(p, shader(gl.VERTEX_SHADER, vs));
      gl.attachShader(p, shader(gl.FRAGMENT_SHADER, fs));
      gl.linkProgram(p);
      gl.useProgram(p);
      WF.program = p;
      WF.loc = {pos: gl.getAttribLocation(p, 'a_pos'), uv: gl.getAttribLocation(p, 'a_uv'),
                color: gl.getAttribLocation(p, 'a_color'), tex: gl.getUniformLocation(p, 'u_tex')};
      WF.vbo = gl.createBuffer();
      WF.ibo = gl.createBuffer();
      gl.bindBuffer(gl.ARRAY_BUFFER, WF.vbo);
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, WF.ibo);
      gl.enableVertexAttribArray(WF.loc.pos);
      gl.enableVertexAttribArray(WF.loc.uv);
      gl.enableVertexAttribArray(WF.loc.color);
      gl.vertexAttribPointer(WF.loc.pos, 2, gl.FLOAT, false, 32, 0);
      gl.vertexAttribPointer(WF.loc.uv, 2, gl.FLOAT, false, 32, 8);
      gl.vertexAttribPointer(WF.loc.color, 4, gl.FLOAT, false, 32, 16);
      gl.uniform1i(WF.loc.tex, 0);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.enable(gl.BLEND);
      WF.white = WF.texture(new Uint8Array([255, 255, 255, 255]), 1, 1);
      WF.context2d();
      WF.listen();
      return true;
    },

    texture: function(source, w, h) {
      var gl = WF.gl;
      var tex = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, tex);
      if (w !== undefined) gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, source);
      else gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, source);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      return tex;
    },

    // Output pixels per canvas pixel (the canvas element is already letterboxed by the page).
    scale: function() { return WF.canvas.width / 720; },

    picture: function(file) {
      var pic = WF.pictures[file];
      if (pic) return pic;
      pic = WF.pictures[file] = {tex: null, state: 'loading'};
      var decoded;
      try {
        var bytes = FS.readFile(file);
        decoded = createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                    {premultiplyAlpha: 'none', colorSpaceConversion: 'none'})
          .then(function(bitmap) {
            if (!WF.gl) { pic.state = 'failed'; return; }  // no WebGL: said once by init
            pic.tex = WF.texture(bitmap);
            pic.state = 'ready';
            WF.redraw = true;
          }, function() { pic.state = 'failed'; console.warn('wordfuse: picture not decoded: ' + file); });
      } catch (e) {
        pic.state = 'failed';
        decoded = Promise.resolve();
      }
      pic.whenDecoded = function(f) { decoded.then(f); };
      return pic;
    },

    // A face the page could not load draws, and so measures, in the regular one, as the desktop
    // falls back.
    usableFace: function(face) {
      var loaded = Module['fontsLoaded'];
      return face !== 0 && loaded && !loaded[face] ? 0 : face;
    },

    fontCss: function(face, size) {
      return size + 'px ' + (WF.fontFamilies[WF.usableFace(face)] || WF.fontFamilies[0]);
    },

    fontFile: function(face) {
      var all = Module['fontMetrics'];
      return all && (all[WF.usableFace(face)] || all[0]);
    },

    // Line height and ascent as the desktop's font library reports them: whole pixels, rounded up.
    lineMetrics: function(face, size) {
      var key = face + ':' + size;
      var m = WF.metrics[key];
      if (m) return m;
      var font = WF.fontFile(face);
      if (font) {
        m = {ascent: Math.ceil(font.ascent * size - 1e-4), height: Math.ceil((font.ascent + font.descent) * size - 1e-4)};
      } else {
        var ctx = WF.context2d();
        ctx.font = WF.fontCss(face, size);
        var t = ctx.measureText('Hg');
        m = {ascent: Math.ceil(t.fontBoundingBoxAscent), height: Math.ceil(t.fontBoundingBoxAscent + t.fontBoundingBoxDescent)};
      }
      WF.metrics[key] = m;
      return m;
    },

    context2d: function() {
      return WF.runContext || (WF.runContext = (WF.runCanvas = document.createElement('canvas')).getContext('2d'));
    },

    // Font units to FreeType's 26.6 pixels at a pixel size: rounded to a 64th, halves away from zero.
    units: function(font, value, size) {
      var r = Math.floor(Math.abs(value) * size * 64 / font.unitsPerEm + 0.5);
      return value < 0 ? -r : r;
    },

    // One letter as the desktop lays it out, in whole pixels: its advance, and where its ink
    // begins and ends from its pen position.
    letter: function(face, size, ch) {
      var font = WF.fontFile(face);
      if (font && font.glyph) {
        var g = font.glyph(ch.codePointAt(0));
        var advance = (WF.units(font, g.advance, size) + 32) >> 6;
        if (!g.outline) return [advance, 0, 0];
        return [advance, Math.floor(WF.units(font, g.xMin, size) / 64), Math.ceil(WF.units(font, g.xMax, size) / 64)];
      }
      // No font file to read: the browser's own measures, rounded as the desktop rounds.
      var ctx = WF.context2d();
      ctx.font = WF.fontCss(face, size);
      var t = ctx.measureText(ch);
      return [Math.round(t.width), Math.floor(-t.actualBoundingBoxLeft), Math.ceil(t.actualBoundingBoxRight)];
    },

    // A run as the desktop's font library lays it out: the pens step by whole-pixel advances (no
    // kerning), and the box reaches from the leftmost ink or the first pen, whichever is further
    // left, to the rightmost ink or the last pen. lead is how far the first pen lies inside the box
    // (J's hook hangs left of its pen); pens are each letter's pen from the first.
    measure: function(text, face, size) {
      var key = face + ':' + size;
      var letters = WF.advances[key] || (WF.advances[key] = {});
      var pen = 0, left = 0, right = 0, chars = [], pens = [];
      for (var ch of text) {
        var l = letters[ch] || (letters[ch] = WF.letter(face, size, ch));
        chars.push(ch);
        pens.push(pen);
        left = Math.min(left, pen + l[1]);
        right = Math.max(right, pen + l[2]);
        pen += l[0];
        right = Math.max(right, pen);
      }
      return {width: right - left, lead: -left, chars: chars, pens: pens};
    },

    // A run's texture at s output pixels per canvas pixel: rasterised at the output's size, each
    // letter at its pen of the desktop's layout of the label's own size, so the ink lands where
    // the desktop puts it and fills the box the game measured, at any resolution.
    run: function(text, face, size, s, outline) {
      var raster = Math.max(1, Math.round(size * s));
      var key = face + '\u001f' + size + '\u001f' + raster + '\u001f' + outline + '\u001f' + text;
      var run = WF.runs.get(key);
      if (run) { WF.runs.delete(key); WF.runs.set(key, run); return run; }
      var m = WF.lineMetrics(face, raster);
      var box = WF.measure(text, face, size);
      var w = Math.ceil(box.width * s) + 2 * outline + 2;
      var h = m.height + 2 * outline;
      var c = WF.runCanvas, ctx = WF.runContext;
      c.width = Math.max(1, w); c.height = Math.max(1, h);
      ctx.clearRect(0, 0, c.width, c.height);
      ctx.font = WF.fontCss(face, raster);
      ctx.textBaseline = 'alphabetic';
      ctx.fillStyle = '#fff';
      ctx.strokeStyle = '#fff';
      var y = outline + m.ascent, i;
      // Every outline first, so no letter's outline covers its neighbour's face.
      if (outline > 0) {
        ctx.lineJoin = 'round';
        ctx.lineWidth = 2 * outline;
        for (i = 0; i < box.chars.length; ++i) ctx.strokeText(box.chars[i], outline + (box.lead + box.pens[i]) * s, y);
      }
      for (i = 0; i < box.chars.length; ++i) ctx.fillText(box.chars[i], outline + (box.lead + box.pens[i]) * s, y);
      run = {tex: WF.texture(c), w: c.width, h: c.height};
      WF.runs.set(key, run);
      while (WF.runs.size > WF.maxRuns) {
        var oldest = WF.runs.keys().next().value;
        WF.gl.deleteTexture(WF.runs.get(oldest).tex);
        WF.runs.delete(oldest);
      }
      return run;
    },

    // A frame is gathered into one vertex and one index buffer, uploaded once: each draw call
    // covers a run of items with the same picture, blend and clip (a row of stones, the keys).
    batch: null,  // {verts, nv, idx, ni, cmds, clip}, made by init

    reserve: function(vertices, indices) {
      var b = WF.batch;
      if (b.nv + vertices > 65535) WF.flush();  // indices are 16 bits
      if ((b.nv + vertices) * 8 > b.verts.length) {
        var v = new Float32Array(Math.max(b.verts.length * 2, (b.nv + vertices) * 8));
        v.set(b.verts.subarray(0, b.nv * 8));
        b.verts = v;
      }
      if (b.ni + indices > b.idx.length) {
        var i = new Uint16Array(Math.max(b.idx.length * 2, b.ni + indices));
        i.set(b.idx.subarray(0, b.ni));
        b.idx = i;
      }
    },

    command: function(tex, add, first) {
      var b = WF.batch, last = b.cmds[b.cmds.length - 1];
      var count = b.ni - first;
      if (last && last.tex === tex && last.add === add && last.clip === b.clip) last.count += count;
      else b.cmds.push({tex: tex, add: add, clip: b.clip, first: first, count: count});
    },

    // A mesh from the program's memory: x, y, u, v floats per vertex, int indices (or none).
    addMesh: function(tex, add, vertices, vertexCount, indices, indexCount, r, g, bl, a) {
      var n = indices ? indexCount : vertexCount - vertexCount % 3;
      WF.reserve(vertexCount, n);
      var b = WF.batch, base = b.nv, first = b.ni, v = b.verts, src = vertices >> 2;
      for (var k = 0; k < vertexCount; ++k) {
        var o = (base + k) * 8, q = src + k * 4;
        v[o] = HEAPF32[q]; v[o + 1] = HEAPF32[q + 1]; v[o + 2] = HEAPF32[q + 2]; v[o + 3] = HEAPF32[q + 3];
        v[o + 4] = r; v[o + 5] = g; v[o + 6] = bl; v[o + 7] = a;
      }
      b.nv += vertexCount;
      var ix = b.idx, at = b.ni, isrc = indices >> 2;
      for (k = 0; k < n; ++k) ix[at + k] = base + (indices ? HEAP32[isrc + k] : k);
      b.ni += n;
      WF.command(tex, add, first);
    },

    quad: function(tex, x, y, w, h, r, g, bl, a) {
      WF.reserve(4, 6);
      var b = WF.batch, base = b.nv, first = b.ni, v = b.verts, o = base * 8;
      var corners = [x, y, 0, 0, x + w, y, 1, 0, x, y + h, 0, 1, x + w, y + h, 1, 1];
      for (var k = 0; k < 4; ++k) {
        v[o] = corners[k * 4]; v[o + 1] = corners[k * 4 + 1]; v[o + 2] = corners[k * 4 + 2]; v[o + 3] = corners[k * 4 + 3];
        v[o + 4] = r; v[o + 5] = g; v[o + 6] = bl; v[o + 7] = a;
        o += 8;
      }
      b.nv += 4;
      var ix = b.idx, at = b.ni;
      ix[at] = base; ix[at + 1] = base + 1; ix[at + 2] = base + 2; ix[at + 3] = base + 1; ix[at + 4] = base + 3; ix[at + 5] = base + 2;
      b.ni += 6;
      WF.command(tex, false, first);
    },

    flush: function() {
      var gl = WF.gl, b = WF.batch;
      if (b.cmds.length > 0) {
        gl.bindBuffer(gl.ARRAY_BUFFER, WF.vbo);
        gl.bufferData(gl.ARRAY_BUFFER, b.verts.subarray(0, b.nv * 8), gl.STREAM_DRAW);
        gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, b.idx.subarray(0, b.ni), gl.STREAM_DRAW);
        var tex = null, add = false, clip = null;
        gl.disable(gl.SCISSOR_TEST);
        gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
        for (var i = 0; i < b.cmds.length; ++i) {
          var c = b.cmds[i];
          if (c.clip !== clip) {
            clip = c.clip;
            if (clip) { gl.enable(gl.SCISSOR_TEST); gl.scissor(clip[0], clip[1], clip[2], clip[3]); }
            else gl.disable(gl.SCISSOR_TEST);
          }
          if (c.add !== add) {
            add = c.add;
            // The hit flash is added on top, brightening towards white.
            if (add) gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE, gl.ZERO, gl.ONE);
            else gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
          }
          if (c.tex !== tex) { tex = c.tex; gl.bindTexture(gl.TEXTURE_2D, tex); }
          if (c.count > 0) gl.drawElements(gl.TRIANGLES, c.count, gl.UNSIGNED_SHORT, c.first * 2);
        }
      }
      b.nv = 0; b.ni = 0; b.cmds = [];
    },

    // Canvas pixels from a page position, outside 0 … 720 × 0 … 1280 in the bars.
    toCanvas: function(clientX, clientY) {
      var rect = WF.canvas.getBoundingClientRect();
      if (rect.width <= 0 || rect.height <= 0) return [0, 0];
      return [(clientX - rect.left) / rect.width * 720, (clientY - rect.top) / rect.height * 1280];
    },

    push: function(type, fields) {
      var e = {type: type, x: 0, y: 0, wheel: 0, key: 0, shift: 0, text: ''};
      for (var k in fields) e[k] = fields[k];
      WF.events.push(e);
      if (WF.events.length > 4096) WF.events.shift();
    },

    keys: {Backspace: 1, Enter: 2, Escape: 3, Tab: 4, ArrowUp: 5, ArrowDown: 6, ArrowLeft: 7, ArrowRight: 8,
           PageUp: 9, PageDown: 10, Home: 11, End: 12, GoBack: 3, BrowserBack: 3},

    listen: function() {
      // Types as PlatformEvent::Type counts them.
      var DOWN = 0, UP = 1, MOVE = 2, WHEEL = 3, TEXT = 4, KEY = 5, FOCUS_LOST = 10, FOCUS_GAINED = 11;
      // The engine follows one pointer. A finger that lands while another is held ends that one
      // first (its key goes in as it would on its lift) and is followed from then on, so two
      // thumbs rolling over the keys type every key they touch, in the order they land; the lift
      // of a finger already ended is nothing.
      function press(e) {
        var p = WF.toCanvas(e.clientX, e.clientY);
        WF.pointerId = e.pointerId;
        WF.pointerAt = p;
        WF.push(DOWN, {x: p[0], y: p[1]});
      }
      window.addEventListener('pointerdown', function(e) {
        WF.wakeAudio();
        if (WF.pointerId === e.pointerId) return;
        if (WF.pointerId !== null) {
          if (e.pointerType !== 'touch') return;
          WF.push(UP, {x: WF.pointerAt[0], y: WF.pointerAt[1]});
          WF.pointerId = null;
        } else if (!e.isPrimary && e.pointerType !== 'touch') {
          return;
        }
        press(e);
        e.preventDefault();
      }, {passive: false});
      window.addEventListener('pointermove', function(e) {
        if (e.pointerId !== WF.pointerId) return;
        var p = WF.toCanvas(e.clientX, e.clientY);
        WF.pointerAt = p;
        WF.push(MOVE, {x: p[0], y: p[1]});
      });
      function up(e) {
        if (e.pointerId !== WF.pointerId) return;
        WF.pointerId = null;
        var p = WF.toCanvas(e.clientX, e.clientY);
        WF.push(UP, {x: p[0], y: p[1]});
      }
      window.addEventListener('pointerup', up);
      window.addEventListener('pointercancel', up);
      window.addEventListener('wheel', function(e) {
        var lines = e.deltaMode === 1 ? e.deltaY : e.deltaMode === 2 ? e.deltaY * 3 : e.deltaY / 100;
        if (lines !== 0) WF.push(WHEEL, {wheel: -lines});
        e.preventDefault();
      }, {passive: false});
      window.addEventListener('keydown', function(e) {
        WF.wakeAudio();
        if (e.ctrlKey || e.metaKey || e.altKey) return;
        var key = WF.keys[e.key];
        if (key) {
          e.preventDefault();
          if (e.repeat && key !== 1) return;  // held Backspace keeps deleting; other keys once
          WF.push(KEY, {key: key, shift: e.shiftKey ? 1 : 0});
          return;
        }
        if (Array.from(e.key).length === 1) {
          e.preventDefault();
          WF.push(TEXT, {text: e.key});
        }
      });
      // Pinch and double-tap zoom stop here; the page's style stops the rest.
      document.addEventListener('gesturestart', function(e) { e.preventDefault(); });
      document.addEventListener('dblclick', function(e) { e.preventDefault(); });
      // Another window taking the keyboard pauses the game, as on the desktop.
      window.addEventListener('blur', function() { WF.push(FOCUS_LOST, {}); });
      window.addEventListener('focus', function() { WF.push(FOCUS_GAINED, {}); });
      window.addEventListener('resize', function() { WF.layout(); });
      WF.layout();
    },

    // The canvas keeps 720:1280, as large as the page allows, with bars around it; its pixels
    // follow the screen's density, up to one and a half canvas pixels each.
    layout: function() {
      var c = WF.canvas;
      var vw = window.innerWidth, vh = window.innerHeight;
      var w = Math.min(vw, vh * 720 / 1280), h = w * 1280 / 720;
      c.style.width = w + 'px';
      c.style.height = h + 'px';
      var ratio = Math.min(window.devicePixelRatio || 1, 1.5 * 720 / Math.max(1, w));
      var pw = Math.max(1, Math.round(w * ratio)), ph = Math.max(1, Math.round(h * ratio));
      if (c.width !== pw || c.height !== ph) {
        c.width = pw; c.height = ph;
        WF.redraw = true;
        // Text is rasterised for the output's size: a new size needs new runs.
        WF.runs.forEach(function(run) { WF.gl.deleteTexture(run.tex); });
        WF.runs.clear();
      }
    },

    wakeAudio: function() {
      if (WF.audio && WF.audio.state === 'suspended') WF.audio.resume();
    },

    context: function() {
      if (WF.audio) return WF.audio;
      var Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return null;
      WF.audio = new Ctx();
      return WF.audio;
    },

    clip: function(file) {
      var clip = WF.clips[file];
      if (clip) return clip;
      clip = WF.clips[file] = {buffer: null, state: 'loading', waiting: []};
      var ctx = WF.context();
      var fail = function() {
        clip.state = 'failed';
        console.warn('wordfuse: clip not decoded: ' + file);
        clip.waiting.forEach(function(v) { v.ended = true; });
        clip.waiting = [];
      };
      try {
        if (!ctx) throw new Error('no audio');
        var bytes = FS.readFile(file);
        var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
        ctx.decodeAudioData(copy, function(buffer) {
          clip.buffer = buffer;
          clip.state = 'ready';
          var waiting = clip.waiting;
          clip.waiting = [];
          waiting.forEach(function(v) { if (!v.stopped) WF.start(v, buffer); });
        }, fail);
      } catch (e) {
        fail();
      }
      return clip;
    },

    start: function(v, buffer) {
      var ctx = WF.audio;
      var source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = v.loop;
      var gain = ctx.createGain();
      gain.gain.value = v.volume;
      source.connect(gain);
      gain.connect(ctx.destination);
      source.onended = function() { v.ended = true; };
      v.source = source;
      v.gain = gain;
      v.duration = buffer.duration;
      v.startWall = performance.now();
      v.waiting = false;
      source.start();
    },

    playing: function(v) {
      if (!v || v.stopped || v.ended) return false;
      if (v.waiting || v.loop) return true;
      // Also by the clock, so a sound counts as over when it would be, even before the page
      // has been touched and the browser lets audio run.
      return performance.now() < v.startWall + v.duration * 1000;
    },

    // The copy to IndexedDB is asynchronous and a page that goes away does not wait for it, so
    // the files changed since the last copy finished are also kept in a journal in localStorage,
    // written whole and at once when the page is hidden or left (see journal). changed holds the
    // paths changed since a copy began, copying those of the copy under way.
    changed: null,
    copying: null,
    journalKey: 'wordfuse-journal',
    journalMade: 0,   // journals written by this page
    standDown: false,  // this page has handed the game to another tab: it writes nothing more

    sync: function() {
      if (!WF.saveDirty || WF.syncing) return;
      WF.saveDirty = false;
      WF.syncing = true;
      WF.copying = WF.changed || new Set();
      WF.changed = new Set();
      var journalAtStart = WF.journalMade;
      FS.syncfs(false, function(err) {
        WF.syncing = false;
        if (err) {
          console.warn('wordfuse: saves not stored: ' + err);
          WF.copying.forEach(function(p) { WF.changed.add(p); });
        } else if (WF.journalMade === journalAtStart) {
          // Everything the last journal held was in the files this copy took.
          WF.dropJournal();
        }
        WF.copying = new Set();
        if (WF.saveDirty && !err) { WF.sync(); return; }
        var waiters = WF.syncWaiters;
        WF.syncWaiters = [];
        waiters.forEach(function(f) { f(); });
      });
    },

    dropJournal: function() {
      try { localStorage.removeItem(WF.journalKey); } catch (e) {}
    },

    // Called from the page's handlers for its going away: every file not yet known to be in
    // IndexedDB, as it is now (or null for one removed), into localStorage, which the browser
    // keeps the moment the call returns. The next page puts them back before the game reads its
    // saves (replayJournal). Then the copy to IndexedDB is started as well.
    journal: function() {
      if (WF.standDown || !WF.changed) return;
      var paths = new Set(WF.changed);
      if (WF.copying) WF.copying.forEach(function(p) { paths.add(p); });
      if (paths.size === 0) return;
      var files = {};
      paths.forEach(function(p) {
        var bytes = null;
        try { if (FS.isFile(FS.stat(p).mode)) bytes = FS.readFile(p); } catch (e) {}
        files[p] = bytes ? WF.toBase64(bytes) : null;
      });
      try {
        localStorage.setItem(WF.journalKey, JSON.stringify({files: files}));
        ++WF.journalMade;
      } catch (e) {
        console.warn('wordfuse: saves not journalled: ' + e);
      }
      WF.saveDirty = true;
      WF.sync();
    },

    toBase64: function(bytes) {
      var parts = [];
      for (var i = 0; i < bytes.length; i += 0x8000) parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
      return btoa(parts.join(''));
    },

    // The journal a page left, put back over the saves read from IndexedDB (it is newer than
    // they are), and copied on to IndexedDB; it goes when that copy is done. Only paths under the
    // save folder are taken. Answers whether there was one.
    replayJournal: function(folder) {
      var text = null;
      try { text = localStorage.getItem(WF.journalKey); } catch (e) {}
      if (!text) return false;
      var files = null;
      try { files = JSON.parse(text).files; } catch (e) {}
      if (!files || typeof files !== 'object') { WF.dropJournal(); return false; }
      var prefix = folder + '/';
      if (!WF.changed) WF.changed = new Set();
      Object.keys(files).forEach(function(p) {
        if (typeof p !== 'string' || p.indexOf(prefix) !== 0 || p.split('/').indexOf('..') >= 0) return;
        try {
          if (files[p] === null) {
            try { FS.unlink(p); } catch (e) {}
          } else {
            FS.mkdirTree(p.substring(0, p.lastIndexOf('/')));
            var bin = atob(files[p]);
            var bytes = new Uint8Array(bin.length);
            for (var i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
            FS.writeFile(p, bytes);
          }
          WF.changed.add(p);
        } catch (e) {
          console.warn('wordfuse: journal entry not restored: ' + p + ': ' + e);
        }
      });
      WF.saveDirty = true;
      return true;
    },

    // Every change under the save folder marks it for the next sync.
    watchSaves: function(folder) {
      var prefix = folder + '/';
      if (!WF.changed) WF.changed = new Set();
      function mark(path) {
        if (typeof path === 'string' && path.indexOf(prefix) === 0) {
          WF.saveDirty = true;
          WF.changed.add(path);
        }
      }
      var write = FS.write, rename = FS.rename, unlink = FS.unlink, truncate = FS.truncate;
      FS.write = function(stream) { if (stream) mark(stream.path); return write.apply(FS, arguments); };
      FS.rename = function(from, to) { mark(from); mark(to); return rename.apply(FS, arguments); };
      FS.unlink = function(path) { mark(path); return unlink.apply(FS, arguments); };
      FS.truncate = function(path) { mark(path); return truncate.apply(FS, arguments); };
    },

    whenSaved: function() {
      if (!WF.saveDirty && !WF.syncing) return Promise.resolve();
      return new Promise(function(resolve) { WF.syncWaiters.push(resolve); WF.sync(); });
    },
  },

  wf_js_start__deps: ['$WF'],
  wf_js_start: function(saveFolder) {
    WF.init();
    WF.watchSaves(UTF8ToString(saveFolder));
  },

  // Decodes every picture of a folder, then starts the game: the first frames show them all.
  wf_js_preload_pictures__deps: ['$WF'],
  wf_js_preload_pictures: function(folder) {
    WF.init();
    var dir = UTF8ToString(folder);
    var names = [];
    try { names = FS.readdir(dir).filter(function(n) { return /\.png$/i.test(n); }); } catch (e) {}
    var left = names.length;
    function start() {
      Module['_wf_web_start']();
      if (Module['onGameStart']) Module['onGameStart']();
    }
    if (left === 0) { start(); return; }
    names.forEach(function(n) {
      var pic = WF.picture(dir + '/' + n);
      pic.whenDecoded(function() { if (--left === 0) start(); });
    });
  },

  wf_js_now__deps: ['$WF'],
  wf_js_now: function() { return performance.now() / 1000; },

  wf_js_next_event__deps: ['$WF'],
  wf_js_next_event: function(numbers, text, capacity) {
    var e = WF.events.shift();
    if (!e) return -1;
    var f = numbers >> 2;
    HEAPF32[f] = e.x; HEAPF32[f + 1] = e.y; HEAPF32[f + 2] = e.wheel; HEAPF32[f + 3] = e.key; HEAPF32[f + 4] = e.shift;
    stringToUTF8(e.text, text, capacity);
    return e.type;
  },

  wf_js_begin__deps: ['$WF'],
  wf_js_begin: function(r, g, b, a) {
    if (!WF.init()) return;
    ++WF.draws;
    var gl = WF.gl;
    gl.viewport(0, 0, WF.canvas.width, WF.canvas.height);
    gl.disable(gl.SCISSOR_TEST);
    gl.clearColor(r, g, b, a);
    gl.clear(gl.COLOR_BUFFER_BIT);
    WF.batch.nv = 0; WF.batch.ni = 0; WF.batch.cmds = []; WF.batch.clip = null;
  },

  wf_js_end__deps: ['$WF'],
  wf_js_end: function() { if (WF.gl) WF.flush(); },

  wf_js_clip__deps: ['$WF'],
  wf_js_clip: function(on, x, y, w, h) {
    if (!WF.gl) return;
    if (!on) { WF.batch.clip = null; return; }
    var sx = WF.canvas.width / 720, sy = WF.canvas.height / 1280;
    var left = Math.max(0, Math.floor(x * sx)), right = Math.min(WF.canvas.width, Math.ceil((x + w) * sx));
    var top = Math.max(0, Math.floor(y * sy)), bottom = Math.min(WF.canvas.height, Math.ceil((y + h) * sy));
    // In GL's pixels (y up); one array per clip, so items under the same clip share draw calls.
    WF.batch.clip = [left, WF.canvas.height - bottom, Math.max(0, right - left), Math.max(0, bottom - top)];
  },

  wf_js_mesh__deps: ['$WF'],
  wf_js_mesh: function(picture, vertices, vertexCount, indices, indexCount, r, g, b, a, flash) {
    if (!WF.gl) return 0;
    var file = UTF8ToString(picture);
    var tex = WF.white;
    if (file) {
      var pic = WF.picture(file);
      if (pic.state === 'loading') return 0;  // drawn when it is decoded
      if (pic.state === 'ready') tex = pic.tex;
    }
    var idx = indices && indexCount > 0 ? indices : 0;
    WF.addMesh(tex, false, vertices, vertexCount, idx, indexCount, r, g, b, a);
    if (flash) WF.addMesh(tex, true, vertices, vertexCount, idx, indexCount, r, g, b, a);
    return 1;
  },

  wf_js_text__deps: ['$WF'],
  wf_js_text: function(text, face, size, k, x, y, r, g, b, a, outline, or, og, ob, oa, outlineWidth) {
    if (!WF.gl) return;
    var s = WF.scale();
    var str = UTF8ToString(text);
    // Rasterised at the output's resolution, so text stays crisp on a dense screen.
    var px = x * s, py = y * s;
    if (k === 1) { px = Math.round(px); py = Math.round(py); }
    function blit(run, off, cr, cg, cb, ca) {
      WF.quad(run.tex, (px - off * k) / s, (py - off * k) / s, run.w * k / s, run.h * k / s, cr, cg, cb, ca);
    }
    if (outline) {
      var o = Math.max(1, Math.round(outlineWidth * s));
      blit(WF.run(str, face, size, s, o), o, or, og, ob, oa);
    }
    blit(WF.run(str, face, size, s, 0), 0, r, g, b, a);
  },

  wf_js_take_redraw__deps: ['$WF'],
  wf_js_take_redraw: function() {
    var r = WF.redraw;
    WF.redraw = false;
    return r ? 1 : 0;
  },

  wf_js_screenshot__deps: ['$WF'],
  wf_js_screenshot: function(file) {
    if (!WF.canvas) return 0;
    try {
      var url = WF.canvas.toDataURL('image/png');
      var bin = atob(url.substring(url.indexOf(',') + 1));
      var bytes = new Uint8Array(bin.length);
      for (var i = 0; i < bin.length; ++i) bytes[i] = bin.charCodeAt(i);
      FS.writeFile(UTF8ToString(file), bytes);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  wf_js_measure__deps: ['$WF'],
  wf_js_measure: function(text, face, size, out) {
    var m = WF.lineMetrics(face, size);
    var f = out >> 2;
    HEAPF32[f] = WF.measure(UTF8ToString(text), face, size).width;
    HEAPF32[f + 1] = m.height;
    HEAPF32[f + 2] = m.ascent;
  },

  wf_js_play__deps: ['$WF'],
  wf_js_play: function(path, volume, loop) {
    var file = UTF8ToString(path);
    if (WF.voices.size > 256) {
      WF.voices.forEach(function(v, id) { if (!WF.playing(v)) WF.voices.delete(id); });
    }
    WF.lastVoice = WF.lastVoice >= 2147483647 ? 1 : WF.lastVoice + 1;
    var v = {volume: volume, loop: !!loop, stopped: false, ended: false, waiting: true, source: null, gain: null,
             duration: 0, startWall: 0};
    WF.voices.set(WF.lastVoice, v);
    var clip = WF.clip(file);
    if (clip.state === 'ready') WF.start(v, clip.buffer);
    else if (clip.state === 'loading') clip.waiting.push(v);
    else v.ended = true;
    return WF.lastVoice;
  },

  wf_js_stop__deps: ['$WF'],
  wf_js_stop: function(id) {
    var v = WF.voices.get(id);
    if (!v) return;
    v.stopped = true;
    if (v.source) { try { v.source.stop(); } catch (e) {} }
    WF.voices.delete(id);
  },

  wf_js_volume__deps: ['$WF'],
  wf_js_volume: function(id, volume) {
    var v = WF.voices.get(id);
    if (!v) return;
    v.volume = volume;
    if (v.gain) v.gain.gain.value = volume;
  },

  wf_js_playing__deps: ['$WF'],
  wf_js_playing: function(id) { return WF.playing(WF.voices.get(id)) ? 1 : 0; },

  wf_js_canvas_width__deps: ['$WF'],
  wf_js_canvas_width: function() { return WF.canvas ? WF.canvas.width : 720; },
  wf_js_canvas_height__deps: ['$WF'],
  wf_js_canvas_height: function() { return WF.canvas ? WF.canvas.height : 1280; },
  wf_js_pixel_ratio: function() { return window.devicePixelRatio || 1; },

  // Whether the page's address names a flag (?script, ?verbose).
  wf_js_flag: function(name) {
    return new RegExp('[?&]' + UTF8ToString(name) + '(=|&|$)').test(location.search) ? 1 : 0;
  },

  wf_js_storage_refused: function() { return Module['storageRefused'] ? 1 : 0; },

  wf_js_sync__deps: ['$WF'],
  wf_js_sync: function() { WF.sync(); },

  // Each animation frame: how long it took, how many game ticks it ran and how many times it
  // drew the canvas.
  wf_js_frame_time__deps: ['$WF'],
  wf_js_frame_time: function(ms, ticks) {
    var t = Module['frameTimes'] || (Module['frameTimes'] = []);
    var k = Module['frameTicks'] || (Module['frameTicks'] = []);
    t.push(ms);
    k.push([ticks, WF.draws]);
    WF.draws = 0;
    if (t.length > 600) t.shift();
    if (k.length > 600) k.shift();
  },
};

autoAddDeps(WordfuseLib, '$WF');
mergeInto(LibraryManager.library, WordfuseLib);
