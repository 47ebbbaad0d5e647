// The page around the game's WebAssembly module: the small JavaScript host. It fetches the
// resources into the module's file system (what the title needs first, the rest in the
// background), keeps the settings store in the browser's localStorage, maps pointer and keyboard
// input to the game's touches and back key, fits the canvas to the window, pulls the game's sound
// into Web Audio once a touch allows it, answers the game's host calls (ads and analytics are only
// written to the console: nothing leaves the page), opens the web pages the game asks for (the
// game asks a grown-up its own question first), and says in plain words what went wrong instead
// of leaving a blank page.
'use strict';

(function () {
  const RESOURCE_DIR = '/resources';
  const STORE_DIR = '/store';
  const STORE_FILE = STORE_DIR + '/settings.json';
  const STORE_KEY = 'tumbleroot/settings.json';
  const LOG_LINES = 4000;           // the latest engine lines kept for reading back (tests, a curious parent)
  const FETCHES_AT_ONCE = 6;
  const AUDIO_FRAMES = 2048;        // one Web Audio callback's worth of stereo frames

  const canvas = document.getElementById('game');
  const message = document.getElementById('message');

  // What the page and its test read back: the engine's lines, how far the loading got, timings.
  const host = {
    log: [],
    titleFilesLoaded: false,
    allFilesLoaded: false,
    failedFiles: [],
    firstFrameAt: null,
    frames: 0,
    audio: 'waiting for a touch',
    storage: 'browser',
    started: performance.now(),
  };
  window.tumbleroot = host;

  function say(text) {
    message.textContent = text;
    message.hidden = false;
  }
  function note(text) {
    console.log('[page] ' + text);
  }
  let stopped = false;
  function stop(text) {
    if (stopped) return;
    stopped = true;
    host.stopped = text;
    say(text);
    console.error('[page] ' + text);
  }

  // ---- Bad starts that a parent should read about -------------------------------------------
  function webglAvailable() {
    try {
      const probe = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && probe.getContext('webgl'));
    } catch (e) {
      return false;
    }
  }
  const WEBGL_WORDS = 'This browser cannot draw the game: its graphics (WebGL) are switched off or not available. ' +
    'Try another browser, or switch on "hardware acceleration" in this browser\'s settings, then reload the page.';
  const CRASH_WORDS = 'The game stopped because of an error. Reload the page to start it again.';
  const NO_WASM_WORDS = 'This browser is too old to run the game. Please try a recent browser.';
  if (typeof WebAssembly !== 'object') {
    stop(NO_WASM_WORDS);
    return;
  }
  if (!webglAvailable()) {
    stop(WEBGL_WORDS);
    return;
  }
  window.addEventListener('error', (event) => {
    if (event.message && /tumbleroot|wasm|Aborted/i.test(String(event.message) + String(event.filename))) stop(CRASH_WORDS);
  });
  // The browser may take the canvas's graphics away (its GPU process restarted) and give them back:
  // the game keeps running and draws again once they are back.
  canvas.addEventListener('webglcontextlost', (event) => {
    event.preventDefault();
    if (host.running) Module._tumbleroot_context_lost();
    say('The picture is being restored…');
  });
  canvas.addEventListener('webglcontextrestored', () => {
    if (host.running && Module._tumbleroot_context_restored()) message.hidden = true;
    else say('The game lost its picture (the graphics were reset). Reload the page to go on.');
  });

  // ---- The settings store ---------------------------------------------------------------------
  let storageWarned = false;
  function storageProblem(what, error) {
    host.storage = 'memory';
    if (storageWarned) return;
    storageWarned = true;
    console.warn('[page] settings cannot be ' + what + ' in this browser (' + (error && error.name || error) +
      '): they last until the page is closed');
  }
  function readStoredSettings() {
    try {
      return window.localStorage.getItem(STORE_KEY);
    } catch (e) {
      storageProblem('read', e);
      return null;
    }
  }
  host.storeFlushed = function () {
    let text;
    try {
      text = Module.FS.readFile(STORE_FILE, { encoding: 'utf8' });
    } catch (e) {
      return;   // nothing written yet
    }
    try {
      window.localStorage.setItem(STORE_KEY, text);
    } catch (e) {
      storageProblem('saved', e);
    }
  };

  // ---- Resources --------------------------------------------------------------------------------
  const listing = fetch('files.json').then((r) => {
    if (!r.ok) throw new Error('files.json: HTTP ' + r.status);
    return r.json();
  });

  function writeFile(name, bytes) {
    const path = RESOURCE_DIR + '/' + name;
    const folder = path.substring(0, path.lastIndexOf('/'));
    Module.FS.mkdirTree(folder);
    Module.FS.writeFile(path, new Uint8Array(bytes));
  }
  // On a first visit (no service worker answers yet) each file fetched is also kept in the cache
  // the worker will use, so installing the worker later fetches nothing twice.
  let offlineCache = null;
  function keepOffline(url, response) {
    if (!offlineCache || navigator.serviceWorker.controller) return;
    offlineCache.then((cache) => cache && cache.put(url, response)).catch(() => {});
  }
  function fetchOne(name) {
    const url = 'resources/' + name.split('/').map(encodeURIComponent).join('/');
    return fetch(url)
      .then((r) => {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        keepOffline(url, r.clone());
        return r.arrayBuffer();
      })
      .then((bytes) => writeFile(name, bytes))
      .catch((e) => {
        host.failedFiles.push(name);
        console.warn('[page] could not fetch ' + name + ' (' + e.message + '); the game goes on without it');
      });
  }
  function fetchAll(names) {
    let next = 0;
    const worker = () => (next < names.length ? fetchOne(names[next++]).then(worker) : Promise.resolve());
    const workers = [];
    for (let i = 0; i < Math.min(FETCHES_AT_ONCE, names.length); ++i) workers.push(worker());
    return Promise.all(workers);
  }

  // ---- Input --------------------------------------------------------------------------------------
  const PHASE = { down: 0, move: 1, up: 2, cancel: 3 };   // the order of the engine's TouchPhase
  let activePointer = null;
  function touch(phase, event) {
    if (!host.running) return;
    const box = canvas.getBoundingClientRect();
    Module._tumbleroot_touch(phase, event.clientX - box.left, event.clientY - box.top);
  }
  function inputReady() {
    // Until every resource is in, the game's screens past the title could miss pictures: a touch
    // waits for them (the title keeps playing meanwhile).
    return host.running && host.allFilesLoaded && document.getElementById('gate').hidden;
  }
  canvas.addEventListener('pointerdown', (event) => {
    startAudio();
    rememberBackGesture();
    event.preventDefault();
    canvas.focus();
    if (activePointer !== null || !inputReady()) return;
    activePointer = event.pointerId;
    try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* a synthetic pointer */ }
    touch(PHASE.down, event);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerId === activePointer) touch(PHASE.move, event);
  });
  canvas.addEventListener('pointerup', (event) => {
    if (event.pointerId !== activePointer) return;
    activePointer = null;
    touch(PHASE.up, event);
  });
  canvas.addEventListener('pointercancel', (event) => {
    if (event.pointerId !== activePointer) return;
    activePointer = null;
    touch(PHASE.cancel, event);
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  function backKey() {
    if (!document.getElementById('gate').hidden) {
      closeGate();
      return;
    }
    if (host.running) Module._tumbleroot_back();
  }
  window.addEventListener('keydown', (event) => {
    startAudio();
    if (event.key === 'Escape' || event.key === 'Backspace') {
      event.preventDefault();
      backKey();
    }
  });
  // The browser's back gesture: one extra history entry stands between the game and the page
  // before it; going back to it is the back key, and the entry is put back.
  let backEntry = false;
  function rememberBackGesture() {
    if (backEntry) return;
    backEntry = true;
    history.replaceState({ tumbleroot: 'before' }, '');
    history.pushState({ tumbleroot: 'game' }, '');
  }
  window.addEventListener('popstate', (event) => {
    if (!backEntry || (event.state && event.state.tumbleroot === 'game')) return;
    history.pushState({ tumbleroot: 'game' }, '');
    backKey();
  });

  document.addEventListener('visibilitychange', () => {
    if (!host.running) return;
    Module._tumbleroot_visible(document.hidden ? 0 : 1);
    if (audio.context) (document.hidden ? audio.context.suspend() : audio.context.resume()).catch(() => {});
  });

  // ---- The canvas, fitted to the window ---------------------------------------------------------
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const cssWidth = window.innerWidth, cssHeight = window.innerHeight;
    const width = Math.max(1, Math.round(cssWidth * ratio)), height = Math.max(1, Math.round(cssHeight * ratio));
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
    if (host.running) Module._tumbleroot_resize(width, height, cssWidth, cssHeight);
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.screen && screen.orientation) screen.orientation.addEventListener('change', fit);
  fit();

  // ---- Sound --------------------------------------------------------------------------------------
  const audio = { context: null, node: null, buffer: 0 };
  function startAudio() {
    if (audio.context || !host.running || host.audio === 'refused') return;
    try {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) throw new Error('no Web Audio in this browser');
      const context = new Context({ sampleRate: Module._tumbleroot_audio_rate() });
      const node = context.createScriptProcessor(AUDIO_FRAMES, 0, 2);
      audio.buffer = Module._malloc(AUDIO_FRAMES * 2 * 2);
      Module._tumbleroot_audio_start(context.sampleRate);
      node.onaudioprocess = (event) => {
        const out = event.outputBuffer;
        const frames = out.length;
        const left = out.getChannelData(0), right = out.getChannelData(1);
        Module._tumbleroot_audio_pull(audio.buffer, frames);
        const pcm = Module.HEAP16.subarray(audio.buffer >> 1, (audio.buffer >> 1) + frames * 2);
        let energy = 0;
        for (let i = 0; i < frames; ++i) {
          left[i] = pcm[2 * i] / 32768;
          right[i] = pcm[2 * i + 1] / 32768;
          energy += left[i] * left[i] + right[i] * right[i];
        }
        host.audioLevel = Math.sqrt(energy / (2 * frames));   // the last buffer's RMS, 0 to 1
      };
      node.connect(context.destination);
      audio.context = context;
      audio.node = node;
      host.audio = 'starting';
      context.resume().then(() => {
        host.audio = 'playing at ' + context.sampleRate + ' Hz';
        note('sound on at ' + context.sampleRate + ' Hz');
      }, (e) => {
        host.audio = 'refused';
        note('the browser refused sound (' + e + '); the game goes on silent');
      });
    } catch (e) {
      host.audio = 'refused';
      note('the browser refused sound (' + e.message + '); the game goes on silent');
    }
  }

  // ---- Web pages the game opens (after its own grown-ups' question) --------------------------------
  // In a new tab; where the browser blocks that, a link the grown-up can follow instead.
  const gate = document.getElementById('gate');
  const gateLink = document.getElementById('gate-link');
  function closeGate() {
    gate.hidden = true;
  }
  gateLink.addEventListener('click', () => setTimeout(closeGate, 0));
  document.getElementById('gate-cancel').addEventListener('click', closeGate);
  host.openUrl = function (address) {
    if (!/^https?:\/\//i.test(address)) {
      note('not a web address, not opened: ' + address);
      return;
    }
    let opened = null;
    try {
      opened = window.open(address, '_blank');
    } catch (e) { /* blocked */ }
    if (opened) {
      opened.opener = null;
      note('opened ' + address);
      return;
    }
    gateLink.href = address;
    gate.hidden = false;
    note('the browser blocked the new tab; a link to ' + address + ' is shown');
  };

  // ---- The game's host calls and lines ------------------------------------------------------------
  host.hostCall = function (classPath, method, signature, text) {
    const role = classPath.substring(classPath.lastIndexOf('/') + 1);
    const argument = text === null ? '' : ' "' + text + '"';
    if (role === 'AdActivity') console.log('[ads] not shown: ' + method + argument);
    else if (role === 'Analytics') console.log('[analytics] kept on this page: ' + method + argument);
    else console.log('[host] ' + role + '.' + method + argument);
    return true;
  };
  host.line = function (line) {
    if (host.log.length === LOG_LINES) host.log.shift();
    host.log.push(line);
    console.log(line);
  };
  host.frameShown = function () {
    if (host.firstFrameAt === null) {
      host.firstFrameAt = performance.now();
      message.hidden = true;
      note('first frame ' + Math.round(host.firstFrameAt) + ' ms after navigation');
    }
  };
  host.fail = function (reason) {
    stop(reason === 'webgl' ? WEBGL_WORDS : CRASH_WORDS);
  };

  // ---- The module ---------------------------------------------------------------------------------
  // "?seed=7&stepped=1": a fixed random source and the clock the page moves (tests, pictures).
  const query = new URLSearchParams(location.search);
  const moduleArguments = [];
  if (/^\d+$/.test(query.get('seed') || '')) moduleArguments.push('--seed', query.get('seed'));
  if (query.get('stepped') === '1') moduleArguments.push('--stepped');
  host.advance = (seconds) => Module._tumbleroot_advance(seconds);

  window.Module = {
    canvas,
    arguments: moduleArguments,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: () => stop(CRASH_WORDS),
    preRun: [function () {
      Module.FS.mkdirTree(RESOURCE_DIR);
      Module.FS.mkdirTree(STORE_DIR);
      const settings = readStoredSettings();
      if (settings !== null) Module.FS.writeFile(STORE_FILE, settings);
      Module.addRunDependency('title-files');
      listing
        .then((files) => {
          host.version = files.version;
          if (window.caches && 'serviceWorker' in navigator)
            offlineCache = caches.open('tumbleroot-' + files.version).catch(() => null);
          host.restFiles = files.rest;
          return fetchAll(files.first);
        })
        .catch((e) => console.warn('[page] the list of resources could not be fetched (' + e.message + ')'))
        .then(() => {
          host.titleFilesLoaded = true;
          Module.removeRunDependency('title-files');
        });
    }],
    onRuntimeInitialized() {
      host.running = true;
      fit();
      fetchAll(host.restFiles || []).then(() => {
        host.allFilesLoaded = true;
        note('every resource is in' + (host.failedFiles.length ? ', but for ' + host.failedFiles.length + ' that failed' : ''));
        registerWorker();
      });
    },
  };

  const script = document.createElement('script');
  script.src = 'tumbleroot.js';
  script.onerror = () => stop('The game could not be loaded. Check the connection and reload the page.');
  document.body.appendChild(script);

  // The worker that keeps the game for offline play, once the page has every file (it then finds
  // them in its cache already, and its install does not compete with the title's files).
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((e) => note('offline play is not available (' + e.message + ')'));
  }
})();
