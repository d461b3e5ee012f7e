// The page around the program (the front end in platform/web): keys and the touch key bar,
// canvas, speaker, the clock, drive C: and the day's copies in the browser's storage (IndexedDB),
// the printouts, the day's result against the best plan and what the program leaves when it ends.
// Module.kvProgram names the program; the URL's ?seed=N, ?adapter=NAME and ?arg=X become its
// options, ?clock=virtual lets its pauses pass at once and ?test=1 keeps what the page's tests
// read.
(function () {
  'use strict';
  const DRIVE = '/C';
  const VOLUME = 0.05;
  const PRINTOUT_DPI = 200;
  const KEPT_DAYS = 40;  // copies of days kept in the browser, the newest
  const STORE_TIMEOUT_MS = 15000;  // a browser that answers neither way has refused
  const DATABASE = 'kalvanor';

  const byId = (id) => document.getElementById(id);
  const program = Module.kvProgram || 'simulator';
  const simulator = program === 'simulator';
  const params = new URLSearchParams(window.location.search);
  const testMode = params.get('test') === '1';
  // ?picture=demand: a hidden copy of the page that draws the demand chart of a day handed to
  // it by the page that made it, through the program's own chart.
  const pictureMode = params.get('picture') === 'demand' && window.parent !== window;
  const args = [];
  Module.arguments = args;
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.warn(text);

  const kv = Module.kv = {
    queue: [],
    wake: null,
    waiting: false,
    waits: 0,
    takes: 0,  // the program's looks at the keys since it last stopped waiting
    screenText: '',
    printouts: 0,
    uploads: 0,
    bells: 0,
    speaker: '',
    ended: null,
    day: null,  // the last copy of the day: { hour, finished, record }
    best: null,  // the best plan's answer for the finished day
    startedAt: performance.now(),
    firstScreenMs: null,
    arguments: args,
    constants: null,
  };
  // What the tests read; a pupil's page keeps none of it.
  if (testMode) {
    kv.snapshots = [];
    kv.tones = [];
    kv.errors = [];
    kv.keydowns = [];  // what the page made of each keydown
    window.addEventListener('error', (e) => kv.errors.push(e.message));
    window.addEventListener('unhandledrejection', (e) => kv.errors.push(String(e.reason)));
  }

  // --- clock ---------------------------------------------------------------------------------
  // On the virtual clock the program's pauses pass at once; a day that is played on from its
  // copy runs on it until it reaches the hour of the copy.
  const clock = { virtual: params.get('clock') === 'virtual' || pictureMode, virtualMs: 0,
    offsetMs: 0 };
  kv.now = () => clock.virtual ? clock.virtualMs : performance.now() + clock.offsetMs;
  kv.clockVirtual = () => clock.virtual;
  function setVirtualClock(on) {
    if (on === clock.virtual) return;
    if (on) {
      clock.virtualMs = kv.now();
    } else {
      clock.offsetMs = clock.virtualMs - performance.now();
    }
    clock.virtual = on;
  }
  // A turn of the event loop without the 4 ms that browsers add to nested timers.
  const channel = new MessageChannel();
  const turns = [];
  channel.port1.onmessage = () => turns.shift()();
  const nextTurn = () => new Promise((resolve) => {
    turns.push(resolve);
    channel.port2.postMessage(0);
  });
  kv.sleep = (ms) => {
    if (clock.virtual) {
      clock.virtualMs += Math.max(0, ms);
      return nextTurn();
    }
    return new Promise((resolve) => setTimeout(resolve, ms));
  };

  // --- keys ----------------------------------------------------------------------------------
  const MODIFIER_KEYS = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock',
    'NumLock', 'ScrollLock', 'OS', 'Dead', 'Unidentified', 'Process', 'Compose']);

  // Every key the program took, with the moment it took it, so that a day can be played again
  // up to its copy: at a wait for a key, or after so many looks at the keys while it worked.
  const session = { id: null, seed: 0, adapter: null, keys: [], replay: [], kept: false };
  const replaying = () => session.replay.length > 0;
  kv.replaying = () => replaying() || !!clock.replaying;

  function replayDue() {
    const next = session.replay[0];
    if (!next) return false;
    if (kv.waits > next.wait) return true;
    if (kv.waits < next.wait) return false;
    return next.busy === undefined ? kv.waiting : !kv.waiting && kv.takes >= next.busy;
  }

  kv.takeKeyEvent = () => {
    const replayed = replayDue() ? session.replay.shift() : null;
    const event = replayed ? replayed.event : (session.replay.length > 0 ? null : kv.queue.shift());
    if (!event) {
      if (!kv.waiting) kv.takes += 1;
      return null;
    }
    session.keys.push(kv.waiting ? { event, wait: kv.waits }
      : { event, wait: kv.waits, busy: kv.takes });
    return event;
  };
  kv.keyEvent = (timeoutMs) => new Promise((resolve) => {
    // A replay that waits for a key it does not have has gone astray: the pupil goes on.
    if (replaying() && !replayDue()) {
      session.replay = [];
      endReplay();
      byId('message').textContent = 'Der Tag konnte nur bis hierher wiederhergestellt werden.';
    }
    if (replayDue() || (!replaying() && kv.queue.length > 0)) {
      resolve();
      return;
    }
    let timer = null;
    kv.wake = () => { if (timer !== null) clearTimeout(timer); kv.wake = null; resolve(); };
    if (timeoutMs >= 0) timer = setTimeout(() => kv.wake && kv.wake(), timeoutMs);
  });

  function pushKey(event) {
    if (session.replay.length > 0) return;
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
    const event = {
      code: e.code,
      key: e.key,
      shift: e.shiftKey,
      ctrl: e.ctrlKey && !altGraph,
      alt: e.altKey && !altGraph,
      numLock: numpadDigit || !e.code.startsWith('Numpad'),
    };
    if (kv.keydowns) kv.keydowns.push(event);
    pushKey(event);
  });

  // The key bar: every key the program's screens take, for fingers.
  const KEYBAR = [
    ...'1234567890'.split('').map((d) => [d, 'Digit' + d, d]),
    ['-', 'Minus', '-'],
    ['A', 'KeyA', 'A', { shift: true }], ['V', 'KeyV', 'v'], ['W', 'KeyW', 'w'],
    ['G', 'KeyG', 'g'], ['K', 'KeyK', 'k'], ['S', 'KeyS', 's'], ['L', 'KeyL', 'l'],
    ['<', 'IntlBackslash', '<'], ['>', 'IntlBackslash', '>', { shift: true }],
    ['ENTER', 'Enter', 'Enter'], ['ESC', 'Escape', 'Escape'], ['⌫', 'Backspace', 'Backspace'],
    ['M', 'KeyM', 'm'], ['F', 'KeyF', 'f'], ['Alt-H', 'KeyH', 'h', { alt: true }],
    ['Strg-C', 'KeyC', 'c', { ctrl: true }],
  ];
  function buildKeybar() {
    const bar = byId('keybar');
    for (const entry of KEYBAR) {
      const label = entry[0];
      const code = entry[1];
      const key = entry[2];
      const mods = entry[3] || {};
      const button = document.createElement('button');
      button.textContent = label;
      button.dataset.code = code;
      // A finger on the bar keeps the focus where it was.
      button.addEventListener('pointerdown', (e) => e.preventDefault());
      button.addEventListener('click', (e) => {
        e.preventDefault();
        unlockSound();
        pushKey({ code, key, shift: !!mods.shift, ctrl: !!mods.ctrl, alt: !!mods.alt,
          numLock: true });
      });
      bar.appendChild(button);
    }
  }
  function showKeybar(shown) {
    byId('keybar').hidden = !shown;
    document.body.classList.toggle('keybar-shown', shown);
    byId('keybar-toggle').setAttribute('aria-pressed', shown ? 'true' : 'false');
  }
  byId('keybar-toggle').addEventListener('click', (e) => {
    showKeybar(byId('keybar').hidden);
    e.target.blur();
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
      if (session.replay.length === 0) byId('status').textContent = '';
    }
  };
  kv.showScreenText = (text) => { kv.screenText = text; };
  kv.setWaiting = (waiting) => {
    kv.waiting = waiting;
    kv.takes = 0;
    if (!waiting) return;
    kv.waits += 1;
    if (!replaying()) endReplay();
    if (pictureMode) setTimeout(typePictureKey, 0);
    if (kv.snapshots) kv.snapshots.push(kv.screenText === '' ? null : kv.screenText);
  };
  if (testMode) {
    // How many pixels of the canvas differ from a picture of 0xRRGGBB numbers (base64 of
    // their little-endian 32-bit words): the tests compare inside the page.
    kv.differingPixels = (width, height, base64) => {
      if (canvas.width !== width || canvas.height !== height) return -1;
      const expected = new Uint32Array(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)).buffer);
      const data = context2d.getImageData(0, 0, width, height).data;
      let differing = 0;
      for (let i = 0, p = 0; p < expected.length; i += 4, ++p) {
        if (((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]) !== expected[p]) differing += 1;
      }
      return differing;
    };
  }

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
    sound.gain.gain.setValueAtTime(sound.muted || replaying() || sound.hertz <= 0 ? 0 : VOLUME,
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
    if (kv.tones) kv.tones.push(hertz);
    applyTone();
  };
  // ramps: from, to, step (Hz) and the time of a step (ms) of each ramp, one after another.
  kv.playSweep = (ramps) => {
    const frequency = sound.audio && !replaying() ? sound.oscillator.frequency : null;
    let at = sound.audio ? sound.audio.currentTime : 0;
    if (frequency) frequency.cancelScheduledValues(at);
    for (let i = 0; i + 3 < ramps.length; i += 4) {
      const [from, to, step, ms] = [ramps[i], ramps[i + 1], ramps[i + 2], ramps[i + 3]];
      if (step < 1) continue;
      const direction = to >= from ? 1 : -1;
      const steps = Math.floor(Math.abs(to - from) / step) + 1;
      if (!frequency && !kv.tones) {
        sound.hertz = from + direction * (steps - 1) * step;
        continue;
      }
      for (let k = 0; k < steps; ++k) {
        sound.hertz = from + direction * k * step;
        if (kv.tones) kv.tones.push(sound.hertz);
        if (frequency) frequency.setValueAtTime(sound.hertz, at);
        at += ms / 1000;
      }
    }
    applyGain();
  };
  kv.ringBell = () => {
    kv.bells += 1;
    if (!sound.audio || sound.muted || replaying()) return;
    const now = sound.audio.currentTime;
    const bell = sound.audio.createOscillator();
    const gain = sound.audio.createGain();
    bell.type = 'square';
    bell.frequency.value = kv.constants.bellHertz;
    gain.gain.value = VOLUME;
    bell.connect(gain).connect(sound.audio.destination);
    bell.start(now);
    bell.stop(now + kv.constants.bellMs / 1000);
  };
  // Shown whether or not the sound is on: a siren heard by nobody looks like a frozen page.
  kv.showSpeaker = (text) => {
    kv.speaker = text;
    byId('speaker').textContent = text;
  };

  // --- the browser's storage -----------------------------------------------------------------
  // Two stores: drive C:'s files by name, and the copies of the days by the time they started.
  // refused: the browser's last answer was no; the drive counts as full until a change is kept.
  const storage = { db: null, quota: null, usage: null, refused: false };

  function openDatabase() {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open(DATABASE, 1);
      } catch (error) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => {
        request.result.createObjectStore('drive', { keyPath: 'name' });
        request.result.createObjectStore('days', { keyPath: 'id' });
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    });
  }

  // Runs the change in one transaction: true once it is kept, false when the browser refused
  // it (no room, storage off) or did not answer.
  function change(storeName, work) {
    return new Promise((resolve) => {
      if (!storage.db) { resolve(false); return; }
      let settled = false;
      const settle = (kept) => {
        if (settled) return;
        settled = true;
        storage.refused = !kept;
        clearTimeout(timer);
        resolve(kept);
      };
      const timer = setTimeout(() => settle(false), STORE_TIMEOUT_MS);
      try {
        const transaction = storage.db.transaction(storeName, 'readwrite');
        transaction.oncomplete = () => settle(true);
        transaction.onabort = () => settle(false);
        transaction.onerror = () => settle(false);
        work(transaction.objectStore(storeName));
      } catch (error) {
        settle(false);
      }
    });
  }

  function readAll(storeName) {
    return new Promise((resolve) => {
      if (!storage.db) { resolve([]); return; }
      try {
        const request = storage.db.transaction(storeName).objectStore(storeName).getAll();
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => resolve([]);
      } catch (error) {
        resolve([]);
      }
    });
  }

  // What the browser grants the page and what its storage uses now.
  async function measureStorage() {
    try {
      const estimate = await navigator.storage.estimate();
      storage.quota = estimate.quota;
      storage.usage = estimate.usage;
    } catch (error) {
      storage.quota = null;
    }
  }
  // Drive C:'s size and free space for the program (its statfs, page_library.js).
  kv.driveSpace = () => {
    if (!storage.db) return { capacity: 0, free: 0 };
    // The estimate may not know of a limit that the browser enforces: a refusal tells.
    if (storage.refused) return { capacity: Math.max(storage.quota || 0, storage.usage || 0), free: 0 };
    if (storage.quota === null || storage.quota === undefined) {
      return { capacity: 1e9, free: 1e9 };
    }
    return { capacity: storage.quota, free: Math.max(0, storage.quota - storage.usage) };
  };

  // --- drive C: ------------------------------------------------------------------------------
  function driveFiles() {
    return FS.readdir(DRIVE).filter((name) => name !== '.' && name !== '..')
      .filter((name) => FS.isFile(FS.stat(DRIVE + '/' + name).mode)).sort();
  }
  kv.driveFiles = driveFiles;
  const isDayFile = (name) => new RegExp('^[A-Za-z]{1,' + kv.constants.dayNameLetters +
    '}\\.KV2$', 'i').test(name);

  function download(name, bytes, type) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function downloadButton(label, action) {
    const button = document.createElement('button');
    button.textContent = label;
    button.addEventListener('click', (e) => { action(); e.target.blur(); });
    return button;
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
      row.insertCell().appendChild(downloadButton('Herunterladen',
        () => download(name, FS.readFile(DRIVE + '/' + name), 'application/octet-stream')));
    }
    if (names.length === 0) table.insertRow().insertCell().textContent = 'keine Dateien';
    byId('download-all').hidden = !kv.constants || !names.some(isDayFile);
  }

  // Keeps a file of drive C: in the browser's storage: the program's save completes only then.
  kv.storeDriveFile = async (name, bytes) => {
    const kept = await change('drive', (files) => files.put({ name, bytes }));
    await measureStorage();
    if (!kept) byId('message').textContent = name + ': kein Platz mehr im Speicher des Browsers.';
    setTimeout(showFiles, 0);
    return kept;
  };

  byId('download-all').addEventListener('click', (e) => {
    const days = driveFiles().filter(isDayFile)
      .map((name) => ({ name, bytes: FS.readFile(DRIVE + '/' + name) }));
    download('kalvanor-tage.zip', storedZip(days), 'application/zip');
    e.target.blur();
  });

  byId('upload').addEventListener('change', async (e) => {
    const refused = [];
    const unsaved = [];
    const bytesOfDay = kv.constants.dayFileBytes;
    for (const file of Array.from(e.target.files)) {
      if (!isDayFile(file.name) || file.size !== bytesOfDay) {
        refused.push(file.name);
        continue;
      }
      const name = file.name.toUpperCase();
      if (driveFiles().includes(name) &&
          !window.confirm(name + ' gibt es schon auf Laufwerk C:. Ersetzen?')) {
        continue;
      }
      const bytes = new Uint8Array(await file.arrayBuffer());
      if (await kv.storeDriveFile(name, bytes)) {
        FS.writeFile(DRIVE + '/' + name, bytes);
      } else {
        unsaved.push(name);
      }
    }
    e.target.value = '';
    const messages = [];
    if (refused.length > 0) {
      messages.push(refused.join(', ') + ': keine Tagesdatei (1 bis ' +
        kv.constants.dayNameLetters + ' Buchstaben mit .KV2, ' + bytesOfDay + ' Bytes)');
    }
    if (unsaved.length > 0) messages.push(unsaved.join(', ') + ': kein Platz mehr im Browser');
    byId('message').textContent = messages.join('; ');
    showFiles();
    kv.uploads += 1;
  });

  // --- ZIP -----------------------------------------------------------------------------------
  // A ZIP file whose entries are stored, not compressed: every unzip tool reads it.
  const CRC_TABLE = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();
  function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }
  function storedZip(files) {
    const parts = [];
    const central = [];
    let offset = 0;
    const now = new Date();
    const time = (now.getHours() << 11) | (now.getMinutes() << 5) | (now.getSeconds() >> 1);
    const date = ((now.getFullYear() - 1980) << 9) | ((now.getMonth() + 1) << 5) | now.getDate();
    for (const file of files) {
      const name = file.name;
      const bytes = file.bytes;
      const nameBytes = new TextEncoder().encode(name);
      const crc = crc32(bytes);
      const header = (signature, extra) => {
        const h = new DataView(new ArrayBuffer(extra ? 46 : 30));
        h.setUint32(0, signature, true);
        let at = 4;
        if (extra) { h.setUint16(at, 20, true); at += 2; }  // made by
        h.setUint16(at, 20, true);  // needed to extract
        h.setUint16(at + 2, 0x0800, true);  // UTF-8 names
        h.setUint16(at + 4, 0, true);  // stored
        h.setUint16(at + 6, time, true);
        h.setUint16(at + 8, date, true);
        h.setUint32(at + 10, crc, true);
        h.setUint32(at + 14, bytes.length, true);
        h.setUint32(at + 18, bytes.length, true);
        h.setUint16(at + 22, nameBytes.length, true);
        if (extra) h.setUint32(42, offset, true);
        return new Uint8Array(h.buffer);
      };
      const local = header(0x04034b50, false);
      parts.push(local, nameBytes, bytes);
      central.push(header(0x02014b50, true), nameBytes);
      offset += local.length + nameBytes.length + bytes.length;
    }
    const centralSize = central.reduce((sum, part) => sum + part.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, centralSize, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...central, new Uint8Array(end.buffer)]);
  }
  if (testMode) kv.storedZip = (files) => storedZip(files).arrayBuffer();

  // --- the day's copies ----------------------------------------------------------------------
  const pad = (n) => String(n).padStart(2, '0');
  function runName(date) {
    return date.getFullYear() + '-' + pad(date.getMonth() + 1) + '-' + pad(date.getDate()) +
      '_' + pad(date.getHours()) + '-' + pad(date.getMinutes()) + '-' + pad(date.getSeconds());
  }

  async function showKeptDays() {
    const days = (await readAll('days')).sort((a, b) => b.started - a.started);
    const table = byId('days');
    table.textContent = '';
    for (const day of days) {
      const row = table.insertRow();
      row.insertCell().textContent = day.id;
      const state = row.insertCell();
      state.className = 'size';
      state.textContent = day.finished ? 'fertig' : 'Stunde ' + day.hour;
      row.insertCell().appendChild(downloadButton('Herunterladen',
        () => download(day.id + '.KV2', day.record, 'application/octet-stream')));
    }
    byId('kept').hidden = days.length === 0;
    return days;
  }

  // The oldest copies beyond KEPT_DAYS go; the copy of this run stays.
  async function removeOldDays() {
    const days = (await readAll('days')).sort((a, b) => b.started - a.started);
    const old = days.slice(KEPT_DAYS).filter((day) => day.id !== session.id);
    if (old.length > 0) await change('days', (store) => old.forEach((day) => store.delete(day.id)));
  }

  // At the start of every hour and after the results: the copy in the browser, handed at the
  // same moment to whoever listens on the page (the classroom's page hands it in).
  kv.keepDay = async (record, hour, finished) => {
    if (!simulator || pictureMode) return;
    kv.day = { hour, finished, record };
    if (replaying()) return;
    const copy = { id: session.id, started: session.started, seed: session.seed,
      adapter: session.adapter, hour, finished, record, keys: session.keys.slice() };
    window.dispatchEvent(new CustomEvent('kalvanor-day', { detail: { hour, finished, record } }));
    const kept = await change('days', (store) => store.put(copy));
    if (kept && !session.kept) {
      session.kept = true;
      await removeOldDays();
    }
    await measureStorage();
    if (!kept) byId('message').textContent = 'Die Sicherungskopie des Tages passt nicht mehr ' +
      'in den Speicher des Browsers.';
    if (finished) showDayResult(record);
    await showKeptDays();
  };

  // The newest day that was not finished, if any, to play on.
  function dayToResume(days) {
    const newest = days[0];
    return newest && !newest.finished && newest.hour > 0 ? newest : null;
  }

  function askResume(day) {
    return new Promise((resolve) => {
      const box = byId('resume');
      byId('resume-day').textContent = 'Weiterspielen (Stunde ' + day.hour + ')';
      box.hidden = false;
      byId('status').textContent = '';
      const choose = (resume) => {
        box.hidden = true;
        canvas.focus();
        resolve(resume);
      };
      byId('resume-day').onclick = () => choose(true);
      byId('new-day').onclick = () => choose(false);
      byId('resume-day').focus();
    });
  }

  function startSession(day) {
    const started = new Date();
    if (day) {
      Object.assign(session, { id: day.id, started: day.started, seed: day.seed,
        adapter: day.adapter, replay: day.keys.slice() });
      if (session.replay.length > 0) {
        setVirtualClock(true);
        byId('status').textContent = 'Der Tag wird bis Stunde ' + day.hour + ' wiederhergestellt …';
      }
    } else {
      const seed = params.has('seed') ? params.get('seed') :
        String(crypto.getRandomValues(new Uint32Array(1))[0]);
      Object.assign(session, { id: runName(started), started: started.getTime(), seed,
        adapter: params.get('adapter') });
    }
    if (simulator || params.has('seed')) args.push('--seed=' + session.seed);
    if (session.adapter) args.push('--adapter=' + session.adapter);
    if (params.has('arg')) args.push(params.get('arg'));
  }

  // The replay has reached the copy: from here the pupil plays, in real time.
  function endReplay() {
    if (clock.replaying) {
      clock.replaying = false;
      setVirtualClock(params.get('clock') === 'virtual');
      byId('status').textContent = '';
      applyGain();
    }
  }

  // --- the demand chart of a day, drawn by a hidden copy of the page -------------------------
  // The keys that load the day from drive C: and open its demand chart.
  const PICTURE_DAY = 'PLAN';
  const pictureKeys = [['KeyF', 'f'], ['KeyM', 'm'], ['KeyL', 'l'], ['Enter', 'Enter'],
    ...PICTURE_DAY.split('').map((c) => ['Key' + c, c]), ['Enter', 'Enter'], ['KeyG', 'g']];
  function typePictureKey() {
    const next = pictureKeys.shift();
    if (next) {
      pushKey({ code: next[0], key: next[1], shift: false, ctrl: false, alt: false, numLock: true });
      return;
    }
    window.parent.postMessage({ kalvanorPicture: canvas.toDataURL('image/png') }, '*');
  }
  const receivedDay = pictureMode ? new Promise((resolve) => {
    window.addEventListener('message', (e) => {
      if (e.source === window.parent && e.data && e.data.kalvanorDay) resolve(e.data.kalvanorDay);
    });
  }) : null;

  // The picture of the day's demand chart as the program shows it (a data: URL), or null.
  function demandChart(record) {
    return new Promise((resolve) => {
      const frame = document.createElement('iframe');
      frame.hidden = true;
      const url = new URL(window.location.href);
      url.search = '?picture=demand';
      frame.src = url.href;
      const finish = (picture) => {
        clearTimeout(timer);
        window.removeEventListener('message', onMessage);
        frame.remove();
        resolve(picture);
      };
      const timer = setTimeout(() => finish(null), 30000);
      const onMessage = (e) => {
        if (e.source === frame.contentWindow && e.data && e.data.kalvanorPicture) {
          finish(e.data.kalvanorPicture);
        }
      };
      window.addEventListener('message', onMessage);
      frame.addEventListener('load', () => frame.contentWindow.postMessage(
        { kalvanorDay: record.slice() }, '*'));
      document.body.appendChild(frame);
    });
  }

  async function showCharts(dayRecord, bestRecord) {
    const [day, best] = [await demandChart(dayRecord), await demandChart(bestRecord)];
    if (!day || !best) return;
    byId('day-chart').src = day;
    byId('best-chart').src = best;
    byId('charts').hidden = false;
    kv.charts = true;
  }

  // --- the result against the best plan ------------------------------------------------------
  const formatMoney = (value) => Number(value).toLocaleString('de-DE',
    { minimumFractionDigits: 2, maximumFractionDigits: 2 });

  function figureRows(table, rows) {
    table.textContent = '';
    for (const figure of rows) {
      const row = table.insertRow();
      row.insertCell().textContent = figure[0];
      const cell = row.insertCell();
      cell.className = 'value';
      cell.textContent = figure[1];
    }
  }

  function showDayResult(record) {
    kv.dayName = session.id;
    byId('results').hidden = false;
    byId('day-download').onclick = (e) => {
      download(session.id + '.KV2', record, 'application/octet-stream');
      e.target.blur();
    };
    if (kv.best) return;
    byId('best').hidden = true;
    byId('best-note').textContent = 'Der beste Plan für diesen Tag wird gesucht …';
    let worker;
    try {
      worker = new Worker('evaluation_worker.js');
    } catch (error) {
      bestUnavailable('Der beste Plan kann auf dieser Seite nicht gesucht werden.');
      return;
    }
    worker.onerror = (e) => {
      e.preventDefault();
      bestUnavailable('Der beste Plan kann auf dieser Seite nicht gesucht werden.');
      worker.terminate();
    };
    worker.onmessage = (e) => {
      worker.terminate();
      if (!e.data || !e.data.ok) {
        bestUnavailable((e.data && e.data.message) || 'Der beste Plan wurde nicht gefunden.');
        return;
      }
      showBest(e.data);
    };
    const copy = record.slice().buffer;
    worker.postMessage({ id: 1, record: copy }, [copy]);
  }

  function bestUnavailable(message) {
    kv.best = { ok: false, message };
    byId('best').hidden = true;
    byId('best-note').textContent = message;
  }

  function showBest(answer) {
    kv.best = answer;
    figureRows(byId('best-figures'), [
      ['Ihr Tag', formatMoney(answer.score)],
      ['Bester Plan', formatMoney(answer.bestScore)],
      ['Abstand', answer.distancePercent.toLocaleString('de-DE',
        { minimumFractionDigits: 1, maximumFractionDigits: 1 }) + ' %'],
    ]);
    const list = byId('best-sentences');
    list.textContent = '';
    for (const sentence of answer.sentences || []) {
      list.appendChild(document.createElement('li')).textContent = sentence;
    }
    byId('best-note').textContent = answer.complete ? '' :
      'Der beste Plan ist nicht bewiesen: die Suche endete vorher.';
    byId('best').hidden = false;
    if (answer.bestRecord && kv.day) {
      showCharts(kv.day.record, new Uint8Array(answer.bestRecord));
    }
  }

  // --- printouts -----------------------------------------------------------------------------
  let printoutNumber = 0;
  kv.showPrintout = (runs, needles, notes) => {
    const scale = PRINTOUT_DPI / kv.constants.unitsPerInch;
    const sheet = document.createElement('canvas');
    sheet.width = Math.round(kv.constants.pageWidth * scale);
    sheet.height = Math.round(kv.constants.pageHeight * scale);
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

  // --- the program's start and end -----------------------------------------------------------
  kv.takeConstants = (constants) => {
    kv.constants = constants;
    showFiles();
    for (const letters of document.querySelectorAll('.name-letters')) {
      letters.textContent = constants.dayNameLetters;
    }
  };

  kv.programEnded = (exitCode, lastScreen, figures) => {
    const rows = figures.split('\n').filter((line) => line !== '').map((line) => line.split('\t'));
    kv.ended = { exitCode: exitCode, lastScreen: lastScreen, figures: rows };
    kv.waiting = false;
    kv.showSpeaker('');
    if (rows.length > 0) {
      figureRows(byId('figures'), rows.map((figure) => [figure[0], formatMoney(figure[1])]));
      byId('results').hidden = false;
    }
    byId('last-screen').textContent = lastScreen;
    byId('ended').hidden = false;
  };
  byId('restart').addEventListener('click', () => window.location.reload());

  document.title = byId('title').textContent =
    program === 'printer_setup' ? 'KALVANOR – Druckereinstellung' : 'KALVANOR';
  if (!simulator) {
    byId('help').hidden = true;
    byId('keybar-toggle').hidden = true;
  }
  buildKeybar();
  const touch = window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  showKeybar(simulator && touch);

  // Installable and offline when served over HTTP(S); a page from file:// has neither.
  if (/^https?:$/.test(window.location.protocol) && !testMode && !pictureMode) {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.appendChild(manifest);
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('service_worker.js').catch(() => {});
    }
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir(DRIVE);
    addRunDependency('kv-drive-c');
    (async () => {
      if (pictureMode) {
        FS.writeFile(DRIVE + '/' + PICTURE_DAY + '.KV2', await receivedDay);
        args.push('--seed=1');
        removeRunDependency('kv-drive-c');
        return;
      }
      storage.db = await openDatabase();
      if (!storage.db) {
        byId('message').textContent = 'Der Browser erlaubt der Seite keinen Speicher: ' +
          'Laufwerk C: ist nicht bereit.';
      }
      for (const file of await readAll('drive')) {
        FS.writeFile(DRIVE + '/' + file.name, file.bytes);
      }
      await measureStorage();
      showFiles();
      const days = simulator ? await showKeptDays() : [];
      const resumable = dayToResume(days);
      const resume = resumable ? await askResume(resumable) : false;
      startSession(resume ? resumable : null);
      clock.replaying = replaying();
      removeRunDependency('kv-drive-c');
    })();
  });
  canvas.focus();
})();
