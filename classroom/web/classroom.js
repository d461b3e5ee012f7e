// The class's part of the simulator's page: the pupil joins with a name, and every copy of the
// day that the page makes (at the start of every hour and after the day's results) is handed
// in to the teacher's server. A hand-in that fails waits in the browser (IndexedDB) and is sent
// again; a reload finds the seat again by the token kept in localStorage.
(function () {
  'use strict';
  const SEAT_KEY = 'kalvanor-classroom-seat';
  const DATABASE = 'kalvanor-classroom';
  const PENDING = 'pending';
  const DAY_BYTES = 7111;
  const HEARTBEAT_MS = 60000;
  const RETRY_FIRST_MS = 1000;
  const RETRY_MOST_MS = 30000;
  const RESUME_FILE = 'KLASSE.KV2';
  const START_WAIT_MS = 120000;

  const params = new URLSearchParams(window.location.search);
  const pageSeed = params.get('seed');
  const state = { seat: null, sending: false, retryMs: RETRY_FIRST_MS, timer: null, db: null,
    lastHour: null };
  const kc = window.kvClassroom = { handedIn: [], refused: [], state };

  // --- the panel ------------------------------------------------------------------------------
  const style = document.createElement('link');
  style.rel = 'stylesheet';
  style.href = 'classroom.css';
  document.head.appendChild(style);

  const panel = document.createElement('section');
  panel.id = 'classroom';
  const heading = document.createElement('h2');
  heading.textContent = 'Klasse';
  const form = document.createElement('form');
  form.id = 'classroom-join';
  const label = document.createElement('label');
  label.htmlFor = 'classroom-name';
  label.textContent = 'Dein Name: ';
  const nameInput = document.createElement('input');
  nameInput.id = 'classroom-name';
  nameInput.maxLength = 32;
  nameInput.autocomplete = 'nickname';
  nameInput.required = true;
  const joinButton = document.createElement('button');
  joinButton.type = 'submit';
  joinButton.textContent = 'Mitmachen';
  form.append(label, nameInput, joinButton);
  const who = document.createElement('div');
  who.id = 'classroom-seat';
  const status = document.createElement('div');
  status.id = 'classroom-status';
  const resume = document.createElement('button');
  resume.id = 'classroom-resume';
  resume.hidden = true;
  panel.append(heading, form, who, status, resume);

  function placePanel() {
    const aside = document.querySelector('aside');
    if (aside) aside.prepend(panel); else document.body.prepend(panel);
  }

  function say(text, trouble) {
    status.textContent = text;
    status.className = trouble ? 'trouble' : '';
  }

  function showSeat() {
    form.hidden = state.seat !== null;
    who.textContent = state.seat ? 'Angemeldet als ' + state.seat.name + ' (Platz ' +
      state.seat.seat + ')' : '';
  }

  // --- the seat -------------------------------------------------------------------------------
  function loadSeat() {
    try {
      const seat = JSON.parse(localStorage.getItem(SEAT_KEY) || 'null');
      if (seat && typeof seat.token === 'string' && Number.isInteger(seat.seat)) return seat;
    } catch (e) { /* a damaged entry is a seat not taken */ }
    return null;
  }

  function keepSeat(seat) {
    state.seat = seat;
    if (seat) localStorage.setItem(SEAT_KEY, JSON.stringify(seat));
    else localStorage.removeItem(SEAT_KEY);
    showSeat();
  }

  function forgetSeat(message) {
    const name = state.seat ? state.seat.name : '';
    keepSeat(null);
    nameInput.value = name;
    say(message, true);
  }

  async function errorText(response) {
    try {
      const body = await response.json();
      if (body && typeof body.error === 'string') return body.error;
    } catch (e) { /* no JSON */ }
    return 'Der Server antwortet mit ' + response.status;
  }

  async function join(name) {
    joinButton.disabled = true;
    try {
      const response = await fetch('/api/join', { method: 'POST',
        headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ name }) });
      if (response.status !== 201) {
        say(await errorText(response), true);
        return;
      }
      const joined = await response.json();
      keepSeat({ seat: joined.seat, token: joined.token, round: joined.round,
        seed: String(joined.seed), name });
      if (String(joined.seed) !== pageSeed) {
        // The round plays another day: the page starts it.
        window.location.replace('/?seed=' + joined.seed);
        return;
      }
      say('Viel Erfolg! Dein Tag wird zu jeder Stunde abgegeben.');
      sendPending();
    } catch (e) {
      say('Der Server ist nicht erreichbar; bitte noch einmal versuchen.', true);
    } finally {
      joinButton.disabled = false;
    }
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const name = nameInput.value.trim();
    if (name !== '') join(name);
  });

  // --- what waits to be handed in -------------------------------------------------------------
  function openDatabase() {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open(DATABASE, 1);
      } catch (e) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore(PENDING);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
    });
  }

  function stored(mode, work) {
    return new Promise((resolve) => {
      if (!state.db) {
        resolve(mode === 'readonly' ? state.memory || null : true);
        return;
      }
      const transaction = state.db.transaction(PENDING, mode);
      const request = work(transaction.objectStore(PENDING));
      transaction.oncomplete = () => resolve(mode === 'readonly' ? request.result || null : true);
      transaction.onerror = () => resolve(null);
    });
  }

  // Only the newest copy of the day matters: it replaces whatever still waits.
  function keepPending(day) {
    state.memory = day;
    return stored('readwrite', (store) => store.put(day, 'day'));
  }

  function dropPending(sent) {
    return stored('readwrite', (store) => {
      const request = store.get('day');
      request.onsuccess = () => {
        const day = request.result;
        if (day && day.at === sent.at) store.delete('day');
      };
      return request;
    }).then(() => {
      if (state.memory && state.memory.at === sent.at) state.memory = null;
    });
  }

  function retryLater() {
    clearTimeout(state.timer);
    state.timer = setTimeout(sendPending, state.retryMs);
    state.retryMs = Math.min(state.retryMs * 2, RETRY_MOST_MS);
  }

  async function sendPending() {
    if (state.sending || !state.seat) return;
    const day = await stored('readonly', (store) => store.get('day'));
    if (!day) return;
    state.sending = true;
    const seat = state.seat;
    let again = false;
    try {
      const response = await fetch('/api/seats/' + seat.seat + '/day', { method: 'PUT',
        headers: { 'Authorization': 'Bearer ' + seat.token,
          'Content-Type': 'application/octet-stream' },
        body: new Uint8Array(day.record) });
      if (response.status === 200) {
        const answer = await response.json();
        state.retryMs = RETRY_FIRST_MS;
        kc.handedIn.push(answer.hour);
        await dropPending(day);
        say('Abgegeben: ' + (day.finished ? 'der ganze Tag' : 'Stunde ' + answer.hour) + '.');
        again = true;  // a newer copy may have come meanwhile
      } else if (response.status === 401 || response.status === 403) {
        forgetSeat((await errorText(response)) + ' Dein Tag wartet und wird danach abgegeben.');
      } else if (response.status === 409) {
        say((await errorText(response)) + ' Dein Tag wird später abgegeben.', true);
        retryLater();
      } else if (response.status === 400 || response.status === 413) {
        const message = await errorText(response);
        kc.refused.push(message);
        await dropPending(day);
        say('Nicht angenommen: ' + message, true);
      } else {
        say('Der Server antwortet nicht wie erwartet; der Tag wird noch einmal gesendet.', true);
        retryLater();
      }
    } catch (e) {
      say('Keine Verbindung zum Server; der Tag wird gesendet, sobald sie wieder da ist.', true);
      retryLater();
    } finally {
      state.sending = false;
    }
    if (again) sendPending();
  }

  let copies = 0;
  window.addEventListener('kalvanor-day', (event) => {
    const detail = event.detail || {};
    const record = detail.record;
    if (!record || record.byteLength !== DAY_BYTES) return;
    state.lastHour = detail.hour;
    const bytes = new Uint8Array(record);
    const day = { record: bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + DAY_BYTES),
      hour: detail.hour, finished: !!detail.finished, at: Date.now() * 1000 + (copies++ % 1000) };
    keepPending(day).then(() => {
      if (!state.seat) {
        say('Bitte zuerst mit deinem Namen anmelden: dann wird dein Tag abgegeben.', true);
        return;
      }
      clearTimeout(state.timer);
      state.retryMs = RETRY_FIRST_MS;
      sendPending();
    });
  });
  window.addEventListener('online', () => sendPending());

  // --- back at the seat after a reload --------------------------------------------------------
  // Once the page has started the program (after it offered to play on from its own copy), the
  // last hand-in is offered as a day file on drive C: unless the page went on with a day.
  function offerWhenStarted(bytes) {
    const since = Date.now();
    const timer = setInterval(() => {
      const kv = window.Module && window.Module.kv;
      if (!kv || kv.firstScreenMs === null || kv.firstScreenMs === undefined) {
        if (Date.now() - since > START_WAIT_MS) clearInterval(timer);
        return;
      }
      clearInterval(timer);
      if (!kv.day && state.lastHour === null) offerLastHandIn(bytes);
    }, 250);
  }

  function offerLastHandIn(bytes) {
    const hour = bytes[6958];
    resume.textContent = 'Letzte Abgabe (Stunde ' + hour + ') als ' + RESUME_FILE +
      ' auf Laufwerk C: legen';
    resume.hidden = false;
    resume.onclick = () => {
      try {
        window.FS.writeFile('/C/' + RESUME_FILE, bytes);
        say('Der Tag liegt als ' + RESUME_FILE + ' auf Laufwerk C:: im Simulator mit L laden.');
      } catch (e) {
        say('Der Tag lässt sich hier nicht ablegen; bitte weiterspielen oder neu beginnen.', true);
      }
      resume.hidden = true;
    };
  }

  async function checkSeat() {
    const seat = state.seat;
    if (!seat) return;
    try {
      const response = await fetch('/api/seats/' + seat.seat + '/day',
        { headers: { 'Authorization': 'Bearer ' + seat.token } });
      if (response.status === 200) {
        const bytes = new Uint8Array(await response.arrayBuffer());
        if (bytes.length === DAY_BYTES) offerWhenStarted(bytes);
      } else if (response.status === 401 || response.status === 403) {
        forgetSeat(await errorText(response));
      }
    } catch (e) { /* offline: the next beat tries again */ }
  }

  async function start() {
    placePanel();
    state.db = await openDatabase();
    const seat = loadSeat();
    if (seat && seat.seed === pageSeed) {
      keepSeat(seat);
      say('Willkommen zurück, ' + seat.name + '.');
      await checkSeat();
      sendPending();
    } else {
      keepSeat(null);
      say('Melde dich mit deinem Namen an.');
      nameInput.focus();
    }
    setInterval(() => {
      if (state.seat) {
        fetch('/api/seats/' + state.seat.seat + '/day', { method: 'HEAD',
          headers: { 'Authorization': 'Bearer ' + state.seat.token } }).catch(() => {});
      }
    }, HEARTBEAT_MS);
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start);
  } else {
    start();
  }
})();
