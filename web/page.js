// TROLLDYP's page: starts the program (the WebAssembly build of frontend/web) and gives it the
// page — the canvas, the title, the leave question, the bell, the files, its toolbar and dialogs.
//
// Where the page is cross-origin isolated (the server sends Cross-Origin-Opener-Policy: same-origin
// and Cross-Origin-Embedder-Policy: require-corp, as `make serve-web` does) the rows are computed
// on one thread per core (trolldyp-threads.js); elsewhere on one (trolldyp.js).
//
// URL parameters: keys=SCRIPT types a key script first, as --keys does (its {snap} and {dump}
// files are written to the folder); threads=N computes on N threads (1: the one-thread program);
// adapter, rows and memory as the command line's options.
//
// For tests and automation, window.trolldyp holds the state of the run (started, exit code, waits
// for a key, the time of the first picture) and reads the folder's files.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', {alpha: false});
  const stage = document.getElementById('stage');
  const notice = document.getElementById('notice');
  const keysRow = document.getElementById('keys');

  const cores = Math.max(1, navigator.hardwareConcurrency || 1);
  const askedThreads = parseInt(params.get('threads') || '', 10);
  const threaded = self.crossOriginIsolated === true && cores > 1 && askedThreads !== 1;
  const threads = threaded ? (askedThreads > 0 ? askedThreads : cores) : 1;

  const state = {
    started: false,      // the program runs
    exitCode: null,      // its exit code, once it has ended
    keyWaits: 0,         // times the program waited for input
    firstFrameMs: null,  // when the first picture was on the canvas, from the page's start
    threads: threads,
    threaded: threaded,
    error: null,
  };
  let module = null;
  let unsaved = false;
  let noticeTimer = null;

  // --- the monitor -----------------------------------------------------------------------------

  // The largest 4:3 box that the stage holds, in whole device pixels.
  function fitCanvas() {
    const width = stage.clientWidth, height = stage.clientHeight;
    let w = width, h = Math.floor(width * 3 / 4);
    if (h > height) {
      h = height;
      w = Math.floor(height * 4 / 3);
    }
    canvas.style.width = Math.max(1, w) + 'px';
    canvas.style.height = Math.max(1, h) + 'px';
  }

  function showFrame(rgba, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    context.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
    if (state.firstFrameMs === null) state.firstFrameMs = performance.now();
  }

  function showNotice(text, ok) {
    notice.textContent = text;
    notice.className = ok ? 'done' : '';
    notice.hidden = false;
    clearTimeout(noticeTimer);
    noticeTimer = setTimeout(function () { notice.hidden = true; }, 5000);
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen)
      document.documentElement.requestFullscreen().catch(function () {});
  }

  // --- what the program side calls (frontend/web/page_bridge.cpp) ------------------------------

  let audio = null;
  const yieldChannel = new MessageChannel();
  const yieldWaiting = [];
  yieldChannel.port1.onmessage = function () { yieldWaiting.shift()(); };

  const page = {
    showFrame: showFrame,
    setTitle: function (title) {
      document.title = title;
      document.getElementById('title').textContent = title;
    },
    setUnsaved: function (value) { unsaved = value; },
    bell: function () {
      try {
        audio = audio || new AudioContext();
        const tone = audio.createOscillator();
        const gain = audio.createGain();
        tone.type = 'square';
        tone.frequency.value = 800;
        gain.gain.value = 0.1;
        tone.connect(gain).connect(audio.destination);
        tone.start();
        tone.stop(audio.currentTime + 0.12);
      } catch (e) {
        // No sound here.
      }
    },
    saveScreenshot: function (rgba, width, height, name) {
      const shot = document.createElement('canvas');
      shot.width = width;
      shot.height = height;
      shot.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      shot.toBlob(function (blob) { TrolldypFiles.download(blob, name, 'image/png'); }, 'image/png');
    },
    exited: function (code) {
      state.exitCode = code;
      unsaved = false;
      showNotice(code === 0 ? 'TROLLDYP er avsluttet. Last siden på nytt for å starte igjen.'
                            : 'TROLLDYP er avsluttet (kode ' + code + ').', code === 0);
      clearTimeout(noticeTimer);
    },
    takeInput: function () { TrolldypInput.deliver(module); },
    waitForInput: function (ms) {
      ++state.keyWaits;
      return TrolldypInput.waitForInput(ms);
    },
    // One turn of the event loop, without the clamping of timers.
    yieldTurn: function () {
      return new Promise(function (resolve) {
        yieldWaiting.push(resolve);
        yieldChannel.port2.postMessage(0);
      });
    },
    keepFiles: function () { TrolldypFiles.keep(); },
  };

  // --- the toolbar and the dialogs -------------------------------------------------------------

  function listFiles() {
    const list = document.getElementById('file-list');
    list.textContent = '';
    for (const name of TrolldypFiles.names()) {
      const item = document.createElement('li');
      item.textContent = name;
      const get = document.createElement('button');
      get.textContent = 'Last ned';
      get.onclick = function () { TrolldypFiles.download(TrolldypFiles.read(name), name); };
      const drop = document.createElement('button');
      drop.textContent = 'Slett';
      drop.onclick = function () {
        if (confirm('Slette ' + name + '?')) {
          TrolldypFiles.remove(name);
          listFiles();
        }
      };
      item.append(get, drop);
      list.appendChild(item);
    }
  }

  function showPrinter() {
    const bytes = TrolldypFiles.read(TrolldypFiles.printerFile);
    document.getElementById('printer-status').textContent = bytes ?
        TrolldypFiles.printerFile + ' holder ' + bytes.length + ' byte.' :
        'Ingenting er skrevet ut ennå (menyens utskrift skriver til ' + TrolldypFiles.printerFile + ').';
    const sheets = document.getElementById('sheets');
    sheets.textContent = '';
    if (!bytes) return;
    const letter = document.getElementById('printer-letter').checked;
    TrolldypFiles.drawSheets(letter).forEach(function (sheet, i) {
      const name = 'LPT1-' + (i + 1) + '.png';
      const get = document.createElement('button');
      get.textContent = 'Last ned ark ' + (i + 1) + ' som PNG';
      get.onclick = function () {
        sheet.toBlob(function (blob) { TrolldypFiles.download(blob, name, 'image/png'); });
      };
      sheets.append(get, sheet);
    });
  }

  function setUpControls() {
    const filesDialog = document.getElementById('files-dialog');
    const printerDialog = document.getElementById('printer-dialog');
    document.getElementById('files-button').onclick = function () {
      listFiles();
      filesDialog.showModal();
    };
    document.getElementById('upload').onchange = function (e) {
      TrolldypFiles.bringInFiles(Array.from(e.target.files), showNotice).then(listFiles);
      e.target.value = '';
    };
    TrolldypFiles.onChange(function () { if (filesDialog.open) listFiles(); });
    document.getElementById('printer-button').onclick = function () {
      showPrinter();
      printerDialog.showModal();
    };
    document.getElementById('printer-letter').onchange = showPrinter;
    document.getElementById('printer-download').onclick = function () {
      const bytes = TrolldypFiles.read(TrolldypFiles.printerFile);
      if (bytes) TrolldypFiles.download(bytes, TrolldypFiles.printerFile);
    };
    document.getElementById('printer-print').onclick = function () { window.print(); };
    document.getElementById('screenshot-button').onclick = TrolldypInput.screenshot;
    document.getElementById('fullscreen-button').onclick = toggleFullScreen;
    document.getElementById('scroll-lock-button').onclick = TrolldypInput.toggleScrollLock;
    const keysButton = document.getElementById('keys-button');
    const showKeys = function (show) {
      keysRow.hidden = !show;
      keysButton.classList.toggle('on', show);
      fitCanvas();
    };
    keysButton.onclick = function () { showKeys(keysRow.hidden); };
    showKeys(matchMedia('(pointer: coarse)').matches);
    for (const dialog of [filesDialog, printerDialog])
      dialog.addEventListener('close', function () { canvas.focus(); });
    // Files dropped anywhere on the page.
    document.addEventListener('dragover', function (e) { e.preventDefault(); });
    document.addEventListener('drop', function (e) {
      e.preventDefault();
      if (module && e.dataTransfer.files.length > 0)
        TrolldypFiles.bringInFiles(Array.from(e.dataTransfer.files), showNotice);
    });
    window.addEventListener('beforeunload', function (e) {
      if (!unsaved) return;
      e.preventDefault();
      e.returnValue = '';
    });
    new ResizeObserver(fitCanvas).observe(stage);
    fitCanvas();
  }

  // --- the start -------------------------------------------------------------------------------

  function commandLine() {
    const args = ['--threads', String(threads)];
    for (const name of ['adapter', 'rows', 'memory'])
      if (params.has(name)) args.push('--' + name, params.get(name));
    if (params.has('keys')) args.push('--keys', params.get('keys'));
    return args;
  }

  function loadScript(src) {
    return new Promise(function (resolve, reject) {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = function () { reject(new Error('cannot load ' + src)); };
      document.head.appendChild(script);
    });
  }

  function fail(error) {
    state.error = String(error && error.message || error);
    showNotice('TROLLDYP kunne ikke starte: ' + state.error, false);
    clearTimeout(noticeTimer);
  }

  window.trolldyp = {
    state: state,
    readFile: function (name) { return module ? TrolldypFiles.read(name) : null; },
    files: function () { return module ? TrolldypFiles.names() : []; },
    keepFiles: function () { return TrolldypFiles.keep(); },
    fileSystem: function () { return module ? module.FS : null; },
    bringIn: function (name, bytes) {
      return TrolldypFiles.bringIn(name, bytes, function () { return true; });
    },
  };

  setUpControls();
  TrolldypInput.attach(canvas, toggleFullScreen);
  canvas.focus();
  loadScript(threaded ? 'trolldyp-threads.js' : 'trolldyp.js')
    .then(function () {
      return createTrolldyp({
        page: page,
        print: function (text) { console.log(text); },
        // The program's own messages ("trolldyp: ...") also show on the page. Emscripten's advice
        // against blocking the page's thread is left out: the program's thread waits there on
        // purpose, for the rows its threads compute, a row's time at most.
        printErr: function (text) {
          if (text.startsWith('Blocking on the main thread')) return;
          console.warn(text);
          if (text.startsWith('trolldyp: ')) showNotice(text, false);
        },
      });
    })
    .then(function (m) {
      module = m;
      return TrolldypFiles.mount(m);
    })
    .then(function () {
      state.started = true;
      module.callMain(commandLine());
    })
    .catch(fail);
})();
