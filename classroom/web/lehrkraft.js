// The teacher's page: the class of the round live from the server's stream, ranked by the
// distance of each finished day to the best plan for it, a pupil's day beside that plan, the
// downloads and the round's controls. The secret is typed or given in the address's fragment
// (which no server log sees); it is kept for this tab only and sent as a bearer token.
(function () {
  'use strict';
  const SECRET_KEY = 'kalvanor-teacher-secret';
  const RECONNECT_MS = 2000;
  const byId = (id) => document.getElementById(id);
  const view = window.kvTeacher = { classView: null, events: 0 };
  let secret = sessionStorage.getItem(SECRET_KEY) || '';
  let streamAbort = null;

  const number = (value, digits = 0) => Number(value).toLocaleString('de-DE',
    { minimumFractionDigits: digits, maximumFractionDigits: digits });

  function say(text) { byId('message').textContent = text; }

  function authorized(options = {}) {
    return Object.assign({}, options, {
      headers: Object.assign({ 'Authorization': 'Bearer ' + secret }, options.headers || {}) });
  }

  async function errorText(response) {
    try {
      const body = await response.json();
      if (body && typeof body.error === 'string') return body.error;
    } catch (e) { /* no JSON */ }
    return 'Der Server antwortet mit ' + response.status;
  }

  // --- signing in -----------------------------------------------------------------------------
  function takeSecretFromFragment() {
    const fragment = window.location.hash.slice(1);
    if (fragment === '') return;
    secret = decodeURIComponent(fragment.replace(/^geheimnis=/, ''));
    // The address bar and the history keep no copy of the secret.
    history.replaceState(null, '', window.location.pathname);
  }

  async function signIn() {
    const response = await fetch('/api/class', authorized());
    if (response.status !== 200) {
      say(await errorText(response));
      byId('login').hidden = false;
      byId('class').hidden = true;
      return;
    }
    sessionStorage.setItem(SECRET_KEY, secret);
    say('');
    byId('login').hidden = true;
    byId('class').hidden = false;
    show(await response.json());
    listen();
  }

  byId('login-form').addEventListener('submit', (event) => {
    event.preventDefault();
    secret = byId('secret').value.trim();
    byId('secret').value = '';
    signIn();
  });

  // --- the live stream ------------------------------------------------------------------------
  async function listen() {
    if (streamAbort) streamAbort.abort();
    const abort = streamAbort = new AbortController();
    try {
      const response = await fetch('/api/class/stream', authorized({ signal: abort.signal }));
      if (response.status !== 200) throw new Error(await errorText(response));
      byId('live').textContent = 'Live verbunden.';
      const reader = response.body.getReader();
      const decoder = new TextDecoder();
      let buffered = '';
      for (;;) {
        const { value, done } = await reader.read();
        if (done) break;
        buffered += decoder.decode(value, { stream: true });
        let end;
        while ((end = buffered.indexOf('\n\n')) >= 0) {
          const event = buffered.slice(0, end);
          buffered = buffered.slice(end + 2);
          const data = event.split('\n').filter((line) => line.startsWith('data: '))
            .map((line) => line.slice(6)).join('\n');
          if (data !== '') show(JSON.parse(data));
        }
      }
    } catch (e) {
      if (abort.signal.aborted) return;
    }
    byId('live').textContent = 'Verbindung unterbrochen; sie wird wieder aufgebaut …';
    setTimeout(listen, RECONNECT_MS);
  }

  // --- the table ------------------------------------------------------------------------------
  // Finished days with a best plan by their distance to it, then the others by hour.
  function ranked(seats) {
    const rank = (seat) => (seat.best && seat.state === 'fertig' ? 0 : 1);
    return seats.slice().sort((a, b) => rank(a) - rank(b) ||
      (rank(a) === 0 ? a.best.distance - b.best.distance : (b.hour ?? -1) - (a.hour ?? -1)) ||
      a.seat - b.seat);
  }

  function cell(row, text, className, title) {
    const td = row.insertCell();
    td.textContent = text;
    if (className) td.className = className;
    if (title) td.title = title;
    return td;
  }

  function show(classView) {
    view.classView = classView;
    view.events += 1;
    byId('round').textContent = 'Runde ' + classView.round + ' · Zufallszahl ' + classView.seed +
      ' · Abgabe ' + (classView.open ? 'offen' : 'geschlossen');
    byId('toggle-open').textContent = classView.open ? 'Abgabe schließen' : 'Abgabe öffnen';
    const body = byId('seats').tBodies[0];
    body.textContent = '';
    let place = 0;
    for (const seat of ranked(classView.seats)) {
      const row = body.insertRow();
      row.className = seat.state;
      row.dataset.seat = seat.seat;
      const placed = seat.best && seat.state === 'fertig';
      cell(row, placed ? String(++place) : '', 'number');
      cell(row, seat.name, 'name');
      cell(row, seat.hour === undefined ? '–' : String(seat.hour), 'number');
      cell(row, seat.state, 'state');
      for (const key of ['cost', 'surplus', 'shortfall', 'score']) {
        cell(row, seat[key] === undefined ? '' : number(seat[key]), 'number');
      }
      // * the plan is not proven best; … the solver is still looking for a better one.
      cell(row, seat.best ? number(seat.best.score) + (!seat.best.final ? ' …' :
        seat.best.proven ? '' : ' *') : '', 'number');
      cell(row, seat.best ? number(seat.best.distance, 1) + ' %' : '', 'number distance',
        seat.best && seat.best.asGoodAsBest ? 'so gut wie der beste gefundene Plan' : '');
      const tools = cell(row, '', 'tools');
      const remove = document.createElement('button');
      remove.textContent = 'Entfernen';
      remove.addEventListener('click', (event) => {
        event.stopPropagation();
        if (window.confirm('Den Platz von „' + seat.name + '“ mit seinem Tag entfernen?')) {
          act('DELETE', '/api/class/seats/' + seat.seat);
        }
      });
      tools.appendChild(remove);
      row.addEventListener('click', () => openDetail(seat.seat));
    }
    byId('empty').hidden = classView.seats.length > 0;
  }

  // --- actions --------------------------------------------------------------------------------
  async function act(method, path, body) {
    const response = await fetch(path, authorized({ method,
      headers: body ? { 'Content-Type': 'application/json' } : {},
      body: body ? JSON.stringify(body) : undefined }));
    if (response.status !== 200) {
      say(await errorText(response));
      return;
    }
    say('');
    show(await response.json());
  }

  byId('toggle-open').addEventListener('click', () =>
    act('POST', view.classView && view.classView.open ? '/api/class/close' : '/api/class/open'));

  byId('round-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const text = byId('new-seed').value.trim();
    if (text !== '' && !/^[1-9][0-9]{0,18}$/.test(text)) {
      say('Die Zufallszahl ist eine ganze Zahl ab 1.');
      return;
    }
    if (!window.confirm('Eine neue Runde beginnen? Die Klasse meldet sich neu an.')) return;
    byId('new-seed').value = '';
    act('POST', '/api/class/round', text === '' ? {} : { seed: Number(text) });
  });

  async function download(path, name) {
    say('Wird erstellt …');
    const response = await fetch(path, authorized());
    if (response.status !== 200) {
      say(await errorText(response));
      return;
    }
    const disposition = response.headers.get('Content-Disposition') || '';
    const found = /filename="([^"]+)"/.exec(disposition);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(await response.blob());
    link.download = found ? found[1] : name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    say('');
  }

  byId('download-zip').addEventListener('click', () => download('/api/class/days.zip', 'tage.zip'));
  byId('download-csv').addEventListener('click', () =>
    download('/api/class/report.csv', 'klasse.csv'));
  byId('download-pdf').addEventListener('click', () =>
    download('/api/class/report.pdf', 'klasse.pdf'));

  function setProjector(on) { document.body.classList.toggle('projector', on); }
  byId('projector').addEventListener('click', () => setProjector(true));
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') setProjector(false);
  });
  document.querySelector('header').addEventListener('dblclick', () => setProjector(false));

  // --- a pupil's day beside the best plan -----------------------------------------------------
  function drawDay(canvas, hours) {
    const context = canvas.getContext('2d');
    const width = canvas.width;
    const height = canvas.height;
    context.clearRect(0, 0, width, height);
    if (!hours) {
      context.fillStyle = '#666';
      context.font = '16px system-ui, sans-serif';
      context.fillText('noch nicht berechnet', 20, height / 2);
      return;
    }
    const values = hours.demand.concat(hours.totalOutput);
    const top = Math.max(...values) * 1.1;
    const left = 50;
    const bottom = height - 30;
    const x = (k) => left + (k * (width - left - 10)) / 24;
    const y = (v) => bottom - (v / top) * (bottom - 10);
    context.strokeStyle = '#999';
    context.fillStyle = '#333';
    context.font = '12px system-ui, sans-serif';
    context.beginPath();
    context.moveTo(left, 10);
    context.lineTo(left, bottom);
    context.lineTo(width - 10, bottom);
    context.stroke();
    for (let k = 0; k <= 24; k += 6) context.fillText(String(k), x(k) - 4, bottom + 16);
    for (let v = 0; v <= top; v += 1000) context.fillText(String(v), 4, y(v) + 4);
    const line = (series, color) => {
      context.strokeStyle = color;
      context.lineWidth = 2;
      context.beginPath();
      series.forEach((value, k) => (k === 0 ? context.moveTo(x(k), y(value)) :
        context.lineTo(x(k), y(value))));
      context.stroke();
    };
    line(hours.demand, '#888');
    line(hours.totalOutput, '#0033cc');
    context.fillStyle = '#888';
    context.fillText('Abnahme', width - 140, 24);
    context.fillStyle = '#0033cc';
    context.fillText('Leistung', width - 70, 24);
  }

  async function openDetail(seat) {
    const response = await fetch('/api/class/seats/' + seat, authorized());
    if (response.status !== 200) {
      say(await errorText(response));
      return;
    }
    const detail = await response.json();
    byId('detail').hidden = false;
    byId('detail-name').textContent = detail.name + (detail.hour === undefined ? '' :
      ' – Stunde ' + detail.hour);
    drawDay(byId('chart-day'), detail.hours);
    drawDay(byId('chart-best'), detail.best && detail.best.hours);
    const table = byId('detail-figures');
    table.textContent = '';
    const head = table.insertRow();
    for (const text of ['', 'Tag', 'Bester Plan']) cell(head, text);
    const rows = [['Kosten', 'cost'], ['Überdeckung', 'surplus'], ['Unterdeckung', 'shortfall'],
      ['Punkte', 'score']];
    for (const [title, key] of rows) {
      const row = table.insertRow();
      cell(row, title);
      cell(row, detail.figures ? number(detail.figures[key]) : '', 'number');
      cell(row, detail.best ? number(detail.best[key]) : '', 'number');
    }
    if (detail.best) {
      const row = table.insertRow();
      cell(row, 'Schranke');
      cell(row, '');
      cell(row, number(detail.best.bound) + (detail.best.proven ? ' (bewiesen)' : ''), 'number');
    }
    const debrief = byId('detail-debrief');
    debrief.textContent = '';
    for (const sentence of detail.debrief || []) {
      const item = document.createElement('li');
      item.textContent = sentence;
      debrief.appendChild(item);
    }
    byId('detail').scrollIntoView();
  }
  byId('detail-close').addEventListener('click', () => { byId('detail').hidden = true; });

  takeSecretFromFragment();
  if (secret !== '') signIn();
})();
