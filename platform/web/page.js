// The page around the program (the front end in platform/web): keys, canvas, speaker, drive C:
// in the browser's storage, the printouts and what the program leaves when it ends.
// Module.kvProgram names the program; the URL's ?seed=N, ?adapter=NAME and ?arg=X become its
// options.
(function () {
  'use strict';
  const DRIVE = '/C';
  const FREE_SPACE_LIMIT = 999999999;  // what a DOS program can show of the free space
  const DAY_FILE = /^[A-Za-z]{1,7}\.KV2$/i;
  const DAY_FILE_BYTES = 7111;
  const BELL_HZ = 800;
  const BELL_MS = 150;
  const VOLUME = 0.05;
  const PRINTOUT_DPI = 200;
  const UNITS_PER_INCH = 2160;
  const PAGE_WIDTH = 17858;
  const PAGE_HEIGHT = 25257;

  const byId = (id) => document.getElementById(id);
  const program = Module.kvProgram || 'simulator';
  const params = new URLSearchParams(window.location.search);
  const args = [];
  if (params.has('seed')) args.push('--seed=' + params.get('seed'));
  if (params.has('adapter')) args.push('--adapter=' + params.get('adapter'));
  if (params.has('arg')) args.push(params.get('arg'));
  Module.arguments = args;
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);

  const kv = Module.kv = {
    queue: [],
    wake: null,
    waiting: false,
    waits: 0,
    screenText: '',
    snapshots: [],
    printouts: 0,
    tones: [],  // every tone the speaker was given, sweeps step by step (0: off)
    bells: 0,
    ended: null,
    startedAt: performance.now(),
    firstScreenMs: null,
    arguments: args,
  };

  // --- keys ----------------------------------------------------------------------------------
  const MODIFIER_KEYS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock',
    'NumLock', 'ScrollLock', 'OS', 'Dead', 'Unidentified', 'Process', 'Compose']);

  kv.takeKeyEvent = () => kv.queue.shift() || null;
  kv.keyEvent = (timeoutMs) => new Promise((resolve) => {
    if (kv.queue.length > 0) { resolve(); return; }
    let timer = null;
    kv.wake = () => { if (timer !== null) clearTimeout(timer); kv.wake = null; resolve(); };
    if (timeoutMs >= 0) timer = setTimeout(() => kv.wake && kv.wake(), timeoutMs);
  });

  function pushKey(event) {
    kv.queue.push(event);
    if (kv.wake) kv.wake();
  }

  document.addEventListener('keydown', (e) => {
    if (e.target instanceof HTMLInputElement) return;
    unlockSound();
    if (e.code === 'F11') {
      e.preventDefault();
      toggleFullscreen();
      return;
    }
    if (MODIFIER_KEYS.has(e.key) && e.code !== 'PrintScreen') return;
    // AltGr types the layout's characters; some systems report it as Ctrl and Alt together.
    const altGraph = e.getModifierState('AltGraph');
    const numpadDigit = e.code.startsWith('Numpad') && e.key.length === 1;
    e.preventDefault();
    pushKey({
      code: e.code,
      key: e.key,
      shift: e.shiftKey,
      ctrl: e.ctrlKey && !altGraph,
      alt: e.altKey && !altGraph,
      numLock: numpadDigit || !e.code.startsWith('Numpad'),
    });
  });

  // --- screen --------------------------------------------------------------------------------
  const canvas = byId('screen');
  const context2d = canvas.getContext('2d');
  kv.showPicture = (bytes, width, height) => {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    context2d.putImageData(new ImageData(new Uint8ClampedArray(bytes), width, height), 0, 0);
    if (kv.firstScreenMs === null) {
      kv.firstScreenMs = performance.now() - kv.startedAt;
      byId('status').textContent = '';
    }
  };
  kv.showScreenText = (text) => { kv.screenText = text; };
  kv.setWaiting = (waiting) => {
    kv.waiting = waiting;
    if (!waiting) return;
    kv.waits += 1;
    kv.snapshots.push(kv.screenText === '' ? null : kv.screenText);
  };
  // The canvas as palette-free RGB, for the page's tests.
  kv.screenPixels = () => {
    const data = context2d.getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, rgba: Array.from(data) };
  };

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      byId('screen-box').requestFullscreen().catch(() => {});
    }
  }
  byId('fullscreen').addEventListener('click', (e) => { toggleFullscreen(); e.target.blur(); });

  // --- speaker -------------------------------------------------------------------------------
  const sound = { audio: null, oscillator: null, gain: null, muted: true, hertz: 0,
    unlocked: false };

  function applyGain() {
    if (!sound.audio) return;
    sound.gain.gain.setValueAtTime(sound.muted || sound.hertz <= 0 ? 0 : VOLUME,
      sound.audio.currentTime);
  }

  // A new tone ends a sweep that is still playing.
  function applyTone() {
    if (!sound.audio) return;
    const now = sound.audio.currentTime;
    sound.oscillator.frequency.cancelScheduledValues(now);
    if (sound.hertz > 0) sound.oscillator.frequency.setValueAtTime(sound.hertz, now);
    applyGain();
  }

  function showMute() {
    const button = byId('mute');
    button.textContent = sound.muted ? 'Ton: aus' : 'Ton: an';
    button.setAttribute('aria-pressed', sound.muted ? 'true' : 'false');
  }

  // Browsers let a page sound only after the user did something on it.
  function unlockSound() {
    if (sound.unlocked) return;
    sound.unlocked = true;
    try {
      sound.audio = new AudioContext();
      sound.oscillator = sound.audio.createOscillator();
      sound.oscillator.type = 'square';
      sound.gain = sound.audio.createGain();
      sound.gain.gain.value = 0;
      sound.oscillator.connect(sound.gain).connect(sound.audio.destination);
      sound.oscillator.start();
    } catch (error) {
      sound.audio = null;
      console.warn('no sound: ' + error);
      return;
    }
    sound.muted = false;
    showMute();
    applyTone();
  }
  document.addEventListener('pointerdown', (e) => {
    if (e.target !== byId('mute')) unlockSound();
  });
  byId('mute').addEventListener('click', (e) => {
    if (!sound.unlocked) {
      unlockSound();
    } else {
      sound.muted = !sound.muted;
      showMute();
      applyGain();
    }
    e.target.blur();
  });

  kv.setTone = (hertz) => {
    sound.hertz = hertz;
    kv.tones.push(hertz);
    applyTone();
  };
  // ramps: from, to, step (Hz) and the time of a step (ms) of each ramp, one after another.
  kv.playSweep = (ramps) => {
    const frequency = sound.audio ? sound.oscillator.frequency : null;
    let at = sound.audio ? sound.audio.currentTime : 0;
    if (frequency) frequency.cancelScheduledValues(at);
    for (let i = 0; i + 3 < ramps.length; i += 4) {
      const [from, to, step, ms] = [ramps[i], ramps[i + 1], ramps[i + 2], ramps[i + 3]];
      if (step < 1) continue;
      const direction = to >= from ? 1 : -1;
      const steps = Math.floor(Math.abs(to - from) / step) + 1;
      for (let k = 0; k < steps; ++k) {
        sound.hertz = from + direction * k * step;
        kv.tones.push(sound.hertz);
        if (frequency) frequency.setValueAtTime(sound.hertz, at);
        at += ms / 1000;
      }
    }
    applyGain();
  };
  kv.ringBell = () => {
    kv.bells += 1;
    if (!sound.audio || sound.muted) return;
    const now = sound.audio.currentTime;
    const bell = sound.audio.createOscillator();
    const gain = sound.audio.createGain();
    bell.type = 'square';
    bell.frequency.value = BELL_HZ;
    gain.gain.value = VOLUME;
    bell.connect(gain).connect(sound.audio.destination);
    bell.start(now);
    bell.stop(now + BELL_MS / 1000);
  };

  // --- drive C: ------------------------------------------------------------------------------
  function driveFiles() {
    return FS.readdir(DRIVE).filter((name) => name !== '.' && name !== '..')
      .filter((name) => FS.isFile(FS.stat(DRIVE + '/' + name).mode)).sort();
  }

  function download(name, bytes, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function showFiles() {
    const table = byId('files');
    table.textContent = '';
    const names = driveFiles();
    for (const name of names) {
      const row = table.insertRow();
      row.insertCell().textContent = name;
      const size = row.insertCell();
      size.className = 'size';
      size.textContent = FS.stat(DRIVE + '/' + name).size + ' Bytes';
      const action = row.insertCell();
      const button = document.createElement('button');
      button.textContent = 'Herunterladen';
      button.addEventListener('click', (e) => {
        download(name, FS.readFile(DRIVE + '/' + name), 'application/octet-stream');
        e.target.blur();
      });
      action.appendChild(button);
    }
    if (names.length === 0) table.insertRow().insertCell().textContent = 'keine Dateien';
    byId('download-all').hidden = !names.some((name) => DAY_FILE.test(name));
  }
  kv.driveFiles = driveFiles;

  kv.persistDrives = () => new Promise((resolve) => {
    FS.syncfs(false, (error) => {
      if (error) byId('message').textContent = 'Laufwerk C: konnte nicht gespeichert werden.';
      showFiles();
      resolve();
    });
  });

  byId('download-all').addEventListener('click', (e) => {
    for (const name of driveFiles().filter((n) => DAY_FILE.test(n))) {
      download(name, FS.readFile(DRIVE + '/' + name), 'application/octet-stream');
    }
    e.target.blur();
  });

  byId('upload').addEventListener('change', async (e) => {
    const refused = [];
    for (const file of Array.from(e.target.files)) {
      if (!DAY_FILE.test(file.name) || file.size !== DAY_FILE_BYTES) {
        refused.push(file.name);
        continue;
      }
      const bytes = new Uint8Array(await file.arrayBuffer());
      FS.writeFile(DRIVE + '/' + file.name.toUpperCase(), bytes);
    }
    e.target.value = '';
    byId('message').textContent = refused.length === 0 ? '' : refused.join(', ') +
      ': keine Tagesdatei (1 bis 7 Buchstaben mit .KV2, ' + DAY_FILE_BYTES + ' Bytes)';
    await kv.persistDrives();
  });

  // --- printouts -----------------------------------------------------------------------------
  let printoutNumber = 0;
  kv.showPrintout = (runs, needles, notes) => {
    const scale = PRINTOUT_DPI / UNITS_PER_INCH;
    const sheet = document.createElement('canvas');
    sheet.width = Math.round(PAGE_WIDTH * scale);
    sheet.height = Math.round(PAGE_HEIGHT * scale);
    const paper = sheet.getContext('2d');
    paper.fillStyle = '#fff';
    paper.fillRect(0, 0, sheet.width, sheet.height);
    paper.fillStyle = '#000';
    for (let i = 0; i + 3 < runs.length; i += 4) {
      const x = Math.floor(runs[i] * scale);
      const y = Math.floor(runs[i + 1] * scale);
      paper.fillRect(x, y, Math.max(1, Math.ceil((runs[i] + runs[i + 2]) * scale) - x),
        Math.max(1, Math.ceil((runs[i + 1] + runs[i + 3]) * scale) - y));
    }
    const lines = notes.split('\n').filter((line) => line !== '');
    paper.fillStyle = '#c00';
    paper.font = Math.round(PRINTOUT_DPI / 8) + 'px monospace';
    lines.forEach((line, i) => paper.fillText(line, PRINTOUT_DPI / 4,
      sheet.height - PRINTOUT_DPI / 4 - (lines.length - 1 - i) * PRINTOUT_DPI / 6));
    printoutNumber += 1;
    kv.printouts = printoutNumber;
    kv.printoutNeedles = needles;
    const picture = byId('printout-picture');
    picture.src = sheet.toDataURL('image/png');
    byId('printout').hidden = false;
  };
  byId('printout-download').addEventListener('click', (e) => {
    const picture = byId('printout-picture').src;
    const bytes = Uint8Array.from(atob(picture.split(',')[1]), (c) => c.charCodeAt(0));
    download('LPT1-' + String(printoutNumber).padStart(4, '0') + '.png', bytes, 'image/png');
    e.target.blur();
  });
  byId('printout-print').addEventListener('click', (e) => { e.target.blur(); window.print(); });

  // --- the end of the program ----------------------------------------------------------------
  kv.programEnded = (exitCode, lastScreen, figures) => {
    const rows = figures.split('\n').filter((line) => line !== '').map((line) => line.split('\t'));
    kv.ended = { exitCode: exitCode, lastScreen: lastScreen, figures: rows };
    kv.waiting = false;
    const table = byId('figures');
    table.textContent = '';
    for (const figure of rows) {
      const row = table.insertRow();
      row.insertCell().textContent = figure[0];
      const cell = row.insertCell();
      cell.className = 'value';
      cell.textContent = Number(figure[1]).toLocaleString('de-DE',
        { minimumFractionDigits: 2, maximumFractionDigits: 2 });
    }
    byId('results').hidden = rows.length === 0;
    byId('last-screen').textContent = lastScreen;
    byId('ended').hidden = false;
  };
  byId('restart').addEventListener('click', () => window.location.reload());

  // --- start ---------------------------------------------------------------------------------
  document.title = byId('title').textContent =
    program === 'printer_setup' ? 'KALVANOR – Druckereinstellung' : 'KALVANOR';
  byId('printout').hidden = true;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(DRIVE);
    FS.mount(IDBFS, {}, DRIVE);
    addRunDependency('kv-drive-c');
    FS.syncfs(true, (error) => {
      if (error) byId('message').textContent = 'Laufwerk C: konnte nicht gelesen werden.';
      const estimate = navigator.storage && navigator.storage.estimate ?
        navigator.storage.estimate() : Promise.resolve({});
      estimate.catch(() => ({})).then((space) => {
        if (space.quota !== undefined && space.usage !== undefined) {
          const free = Math.max(0, Math.min(FREE_SPACE_LIMIT, space.quota - space.usage));
          args.push('--free-space-c=' + Math.floor(free));
        }
        showFiles();
        removeRunDependency('kv-drive-c');
      });
    });
  });
  canvas.focus();
})();
