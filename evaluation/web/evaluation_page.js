// The evaluation page: day files dropped or chosen, their best plans searched in one worker per
// core, the class ranked, reported and printed by the evaluation's own code in WebAssembly. Texts
// from files reach the page only as text (textContent), never as markup.
'use strict';
(function () {
  // What the page's tests read: the state, the figures shown and the last run's time.
  const kv = {
    state: 'loading',  // loading, ready, working, done, error
    runs: 0,
    lastRunMs: null,
    lastRunParts: null,  // the run's parts in ms: files copied, plans searched, ranked, shown
    workers: 0,
    ranking: [],
    references: [],
    refusals: [],
    notes: [],
    error: '',
    // The search's progress: the share of the run's searches done (0..1), the progress
    // messages the workers sent, and per search under way its name and share.
    progress: { overall: 0, messages: 0, days: [] },
  };
  window.kvEvaluation = kv;

  const SVG = 'http://www.w3.org/2000/svg';
  // The program reads no file larger than this; larger ones are refused without being copied.
  const READ_LIMIT = 16 * 1024 * 1024;
  // One colour per plant, PS to LW, as in the printed report.
  const PLANT_COLORS = ['#3366cc', '#d9331f', '#f28c1a', '#8c5933', '#595959', '#8c8c8c',
    '#262626', '#994db3', '#4dbfcc'];
  const DEMAND_COLOR = '#000000';
  const DELIVERED_COLOR = '#1a4dd9';
  const BEST_COLOR = '#1a9933';
  const BREAKDOWN_COLOR = '#cc0000';

  const byId = (id) => document.getElementById(id);

  // The module's script: beside the page, or carried inside the one-file page.
  const MODULE_URL = (() => {
    const inline = byId('kv-module');
    if (!inline) return 'evaluation_worker.js';
    return URL.createObjectURL(new Blob([inline.textContent], { type: 'text/javascript' }));
  })();

  let Module = null;
  let pageClass = null;
  const chosen = new Map();  // path in the class folder -> { top, file }
  const found = new Map();   // a record's bytes -> the worker's reply for it
  const idle = [];
  let workersMade = 0;

  function setStatus(text) { byId('status').textContent = text; }
  function setError(text) {
    kv.error = text;
    byId('error').textContent = text;
  }

  function loadModule() {
    return new Promise((resolve, reject) => {
      window.Module = {
        onRuntimeInitialized: () => resolve(window.Module),
        onAbort: (what) => reject(new Error(String(what))),
      };
      const script = document.createElement('script');
      script.src = MODULE_URL;
      script.onerror = () => reject(new Error('evaluation_worker.js nicht geladen'));
      document.body.appendChild(script);
    });
  }

  // --- the search workers --------------------------------------------------------------------

  function workerCount() {
    return Math.max(1, navigator.hardwareConcurrency || 2);
  }

  function takeWorker() {
    if (idle.length > 0) return idle.pop();
    if (workersMade >= workerCount()) return null;
    workersMade += 1;
    kv.workers = workersMade;
    return new Worker(MODULE_URL);
  }

  function recordKey(record) {
    return Array.prototype.join.call(record, ',');
  }

  // The workers' replies for the records, in their order; onReply(done) after each, and
  // onProgress(index, share) for each progress message of a search under way.
  function searchAll(records, onReply, onProgress) {
    return new Promise((resolve) => {
      const replies = new Array(records.length);
      let next = 0;
      let done = 0;
      const finish = (index, reply) => {
        replies[index] = reply;
        done += 1;
        onReply(done, index);
        if (done === records.length) resolve(replies);
      };
      const give = (worker) => {
        while (next < records.length && found.has(recordKey(records[next]))) {
          const index = next++;
          finish(index, found.get(recordKey(records[index])));
        }
        if (next >= records.length) {
          idle.push(worker);
          return;
        }
        const index = next++;
        onProgress(index, 0);
        worker.onmessage = (event) => {
          if (event.data && typeof event.data.progress === 'number' && !('ok' in event.data)) {
            onProgress(index, event.data.progress);
            return;
          }
          found.set(recordKey(records[index]), event.data);
          finish(index, event.data);
          give(worker);
        };
        // A worker that fails is replaced; its day is reported as not searched.
        worker.onerror = (event) => {
          event.preventDefault();
          worker.terminate();
          workersMade -= 1;
          finish(index, { ok: false, message: 'die Suche brach ab: ' + (event.message || '') });
          const other = takeWorker();
          if (other) give(other);
        };
        const copy = records[index].slice();
        worker.postMessage({ id: index, record: copy.buffer, progress: true }, [copy.buffer]);
      };
      if (records.length === 0) resolve(replies);
      for (let worker; next < records.length && (worker = takeWorker()) !== null;) give(worker);
    });
  }

  // --- the progress bars ---------------------------------------------------------------------

  function percentText(share) {
    return Math.floor(100 * share) + ' %';
  }

  function progressRow(label, share) {
    const row = element('li', undefined, 'bar');
    const bar = element('progress');
    bar.max = 1;
    bar.value = share;
    bar.setAttribute('aria-label', label);
    row.append(element('span', label, 'bar-label'), bar, element('span', percentText(share),
      'bar-percent'));
    return row;
  }

  // The searches of a run: each under way with its bar, and all of them together.
  function makeProgress(names) {
    const shares = new Array(names.length).fill(0);
    const working = new Set();
    const shown = () => {
      const overall = shares.reduce((sum, share) => sum + share, 0) / Math.max(1, shares.length);
      kv.progress.overall = overall;
      kv.progress.days = [...working].map((i) => ({ name: names[i], share: shares[i] }));
      const all = byId('progress-all');
      all.value = overall;
      byId('progress-all-text').textContent = percentText(overall);
      byId('progress-days').replaceChildren(...[...working].map((i) =>
        progressRow(names[i], shares[i])));
    };
    kv.progress = { overall: 0, messages: 0, days: [] };
    byId('progress').hidden = false;
    shown();
    return {
      share(index, share) {
        if (share > 0) kv.progress.messages += 1;
        working.add(index);
        shares[index] = Math.max(shares[index], Math.min(1, share));
        shown();
      },
      done(index) {
        working.delete(index);
        shares[index] = 1;
        shown();
      },
    };
  }

  // --- the files -----------------------------------------------------------------------------

  function makeFolders(path) {
    const parts = path.split('/');
    let at = '';
    for (const part of parts.slice(0, -1)) {
      at += (at ? '/' : '') + part;
      if (!Module.FS.analyzePath(at).exists) Module.FS.mkdir(at);
    }
  }

  function removeTree(path) {
    for (const name of Module.FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const child = path + '/' + name;
      if (Module.FS.isDir(Module.FS.stat(child).mode)) {
        removeTree(child);
      } else {
        Module.FS.unlink(child);
      }
    }
    Module.FS.rmdir(path);
  }

  // Copies the chosen files into a new folder of the module's file system, under their paths.
  async function writeClass(folder) {
    Module.FS.mkdir(folder);
    Module.FS.chdir(folder);
    const tooLarge = [];
    for (const [path, { file }] of chosen) {
      makeFolders(path);
      if (file.size > READ_LIMIT) {
        Module.FS.writeFile(path, new Uint8Array(0));
        tooLarge.push({ path, size: file.size });
      } else {
        Module.FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
      }
    }
    const tops = [];
    for (const { top } of chosen.values()) if (!tops.includes(top)) tops.push(top);
    return { tops, tooLarge };
  }

  async function evaluate() {
    if (!Module || chosen.size === 0) return;
    const run = ++kv.runs;
    const started = performance.now();
    kv.state = 'working';
    setError('');
    setStatus('Lese ' + chosen.size + ' Dateien …');
    const folder = '/klasse' + run;
    try {
      const { tops, tooLarge } = await writeClass(folder);
      if (pageClass) pageClass.delete();
      pageClass = new Module.PageClass(tops, tooLarge);
      const listed = performance.now();
      const records = pageClass.searches();
      const count = records.length;
      const plans = count === 1 ? 'besten Plan' : 'beste Pläne';
      setStatus('Suche ' + count + ' ' + plans + ' …');
      const progress = makeProgress(pageClass.searchNames());
      const replies = await searchAll(records, (done, index) => {
        if (run !== kv.runs) return;
        progress.done(index);
        setStatus('Beste Pläne: ' + done + ' von ' + count + ' gefunden (' +
          Math.min(workersMade, count) + ' Worker) …');
      }, (index, share) => {
        if (run === kv.runs) progress.share(index, share);
      });
      if (run !== kv.runs) return;
      const failed = replies.find((reply) => !reply.ok);
      if (failed) throw new Error(failed.message);
      const searched = performance.now();
      if (!pageClass.rank(replies)) throw new Error('ein bester Plan ist unbrauchbar');
      Module.FS.chdir('/');
      removeTree(folder);
      const ranked = performance.now();
      show();
      const shown = performance.now();
      kv.lastRunMs = shown - started;
      kv.lastRunParts = { files: listed - started, search: searched - listed,
        rank: ranked - searched, show: shown - ranked };
      const days = kv.ranking.length;
      setStatus(days + (days === 1 ? ' Tag' : ' Tage') + ' ausgewertet in ' +
        (kv.lastRunMs / 1000).toFixed(1).replace('.', ',') + ' s (' + count + ' ' +
        (count === 1 ? 'bester Plan' : 'beste Pläne') + ', ' + kv.workers + ' Worker).');
      kv.state = 'done';
    } catch (error) {
      if (run !== kv.runs) return;
      kv.state = 'error';
      byId('progress').hidden = true;
      setStatus('');
      setError('Auswertung nicht möglich: ' + error.message);
    }
  }

  function addFiles(entries) {
    for (const entry of entries) chosen.set(entry.path, { top: entry.top, file: entry.file });
    evaluate();
  }

  // A dropped folder's files, with their paths below the folder's parent.
  async function folderFiles(directory) {
    const files = [];
    const reader = directory.createReader();
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (batch.length === 0) break;
      for (const entry of batch) {
        if (entry.isDirectory) {
          files.push(...await folderFiles(entry));
        } else {
          files.push(await new Promise((resolve, reject) => entry.file(
            (file) => resolve({ path: entry.fullPath.replace(/^\//, ''), file }), reject)));
        }
      }
    }
    return files;
  }

  async function dropped(items) {
    const entries = [];
    const roots = Array.from(items).map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry());
    for (const root of roots) {
      if (!root) continue;
      if (root.isDirectory) {
        for (const { path, file } of await folderFiles(root)) entries.push({ path, top: root.name, file });
      } else {
        const file = await new Promise((resolve, reject) => root.file(resolve, reject));
        entries.push({ path: root.name, top: root.name, file });
      }
    }
    addFiles(entries);
  }

  // --- the report ----------------------------------------------------------------------------

  function element(tag, text, className) {
    const node = document.createElement(tag);
    if (text !== undefined) node.textContent = text;
    if (className) node.className = className;
    return node;
  }

  const COLUMNS = [
    ['Rang', 'rank', true], ['Datei', 'name'], ['Tag', 'group'], ['Stunde', 'hour', true],
    ['Stand', 'state'], ['Kosten', 'cost', true], ['Überdeckung', 'surplus', true],
    ['Unterdeckung', 'shortfall', true], ['Summe', 'score', true], ['Abstand', 'distance', true],
    ['Optimum', 'optimum', true], ['Merit-Order', 'meritOrder', true], ['Abnahme', 'demand', true],
    ['größte Unterdeckung', 'largestShortfall'], ['größte Überdeckung', 'largestSurplus'],
    ['Störfälle', 'breakdowns'],
  ];

  function showRanking() {
    const table = byId('ranking');
    table.replaceChildren();
    const head = document.createElement('tr');
    for (const [title] of COLUMNS) head.append(element('th', title));
    table.append(head);
    kv.ranking.forEach((row, i) => {
      const line = document.createElement('tr');
      for (const [, key, number] of COLUMNS) {
        const cell = element('td', undefined, number ? 'number' : undefined);
        if (key === 'name') {
          const link = element('a', row.name);
          link.href = '#tag-' + (i + 1);
          cell.append(link);
        } else {
          cell.textContent = String(row[key]);
        }
        line.append(cell);
      }
      table.append(line);
    });
  }

  function download(name, bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = element('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  function showReferences() {
    const list = byId('references');
    list.replaceChildren();
    const plans = pageClass.planFiles();
    kv.references.forEach((reference, r) => {
      const item = element('li');
      item.append(element('strong', reference.name), document.createTextNode(', ' + reference.days),
        element('br'), document.createTextNode(reference.optimum + '; untere Schranke ' +
          reference.boundText + '; ' + reference.meritOrder +
          (reference.note ? '; ' + reference.note : '') + ' '));
      const link = element('a', plans[r].name + ' herunterladen', 'download');
      link.href = '#';
      link.addEventListener('click', (event) => {
        event.preventDefault();
        download(plans[r].name, plans[r].bytes, 'application/octet-stream');
      });
      item.append(link);
      list.append(item);
    });
  }

  function showList(boxId, listId, items) {
    byId(boxId).hidden = items.length === 0;
    byId(listId).replaceChildren(...items.map((text) => element('li', text)));
  }

  // --- the charts ----------------------------------------------------------------------------

  function svgNode(tag, attributes, text) {
    const node = document.createElementNS(SVG, tag);
    for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, String(value));
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function groupedNumber(value) {
    return Math.round(value).toString().replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
  }

  // The megawatt step between grid lines that gives four to eight of them.
  function gridStep(span) {
    for (const step of [100, 200, 250, 500, 1000]) if (span / step <= 8) return step;
    return 2000;
  }

  // The plotting area of a chart, with the axis, its grid and the title; values clamp to it.
  function plotArea(svg, width, height, bottom, top, title, barHours) {
    const left = 48;
    const right = width - 8;
    const upper = 20;
    const lower = height - 20;
    const plot = {
      x: (hour) => left + (right - left) * hour / 24,
      barX: (hour) => left + (right - left) * (hour + 0.5) / 25,
      barWidth: (right - left) / 25 * 0.8,
      y: (mw) => {
        const clamped = Math.min(top, Math.max(bottom, mw));
        return lower - (lower - upper) * (clamped - bottom) / (top - bottom);
      },
      left, right, upper, lower,
    };
    const step = gridStep(top - bottom);
    for (let mw = Math.ceil(bottom / step) * step; mw <= top + 0.5; mw += step) {
      svg.append(svgNode('line', { x1: left, x2: right, y1: plot.y(mw), y2: plot.y(mw),
        stroke: '#bfbfbf', 'stroke-width': 0.6 }));
      svg.append(svgNode('text', { x: left - 4, y: plot.y(mw) + 3, 'font-size': 9,
        'text-anchor': 'end' }, groupedNumber(mw)));
    }
    for (let h = 0; h <= 24; h += 2) {
      svg.append(svgNode('text', { x: barHours ? plot.barX(h) : plot.x(h), y: lower + 12,
        'font-size': 9, 'text-anchor': 'middle' }, String(h)));
    }
    svg.append(svgNode('rect', { x: left, y: upper, width: right - left, height: lower - upper,
      fill: 'none', stroke: '#000', 'stroke-width': 0.8 }));
    svg.append(svgNode('text', { x: left, y: upper - 6, 'font-size': 11, 'font-weight': 'bold' },
      title));
    svg.append(svgNode('text', { x: left - 4, y: upper - 6, 'font-size': 9, 'text-anchor': 'end' },
      'MW'));
    return plot;
  }

  function curve(plot, values, color, dashed) {
    const points = values.map((v, h) => plot.x(h) + ',' + plot.y(v)).join(' ');
    return svgNode('polyline', { points, fill: 'none', stroke: color, 'stroke-width': 1.6,
      'stroke-dasharray': dashed ? '5 3' : 'none' });
  }

  // Red where the output falls short of the demand, yellow where it exceeds it; a stretch
  // whose curves cross is split where they do.
  function shadeGaps(svg, plot, demand, delivered) {
    const shade = (points, gap) => svg.append(svgNode('polygon', {
      points: points.map(([x, y]) => x + ',' + y).join(' '),
      fill: gap < 0 ? '#f2403380' : '#f2bf1a80' }));
    for (let h = 0; h + 1 < demand.length; ++h) {
      const g0 = delivered[h] - demand[h];
      const g1 = delivered[h + 1] - demand[h + 1];
      const at = (values, t) => plot.y(values[h] + t * (values[h + 1] - values[h]));
      const x0 = plot.x(h);
      const x1 = plot.x(h + 1);
      if ((g0 < 0) === (g1 < 0) || g0 === 0 || g1 === 0) {
        if (g0 === 0 && g1 === 0) continue;
        shade([[x0, at(delivered, 0)], [x1, at(delivered, 1)], [x1, at(demand, 1)],
          [x0, at(demand, 0)]], g0 !== 0 ? g0 : g1);
        continue;
      }
      const t = g0 / (g0 - g1);
      const xc = x0 + t * (x1 - x0);
      shade([[x0, at(delivered, 0)], [xc, at(demand, t)], [x0, at(demand, 0)]], g0);
      shade([[xc, at(demand, t)], [x1, at(delivered, 1)], [x1, at(demand, 1)]], g1);
    }
  }

  function legend(svg, x, y, entries) {
    for (const [color, text, dashed] of entries) {
      svg.append(svgNode('line', { x1: x, x2: x + 16, y1: y - 3, y2: y - 3, stroke: color,
        'stroke-width': 2, 'stroke-dasharray': dashed ? '5 3' : 'none' }));
      svg.append(svgNode('text', { x: x + 20, y, 'font-size': 9 }, text));
      x += 28 + text.length * 5.5;
    }
  }

  function demandChart(day) {
    const width = 560;
    const height = 250;
    const svg = svgNode('svg', { width, height, viewBox: '0 0 ' + width + ' ' + height,
      role: 'img', 'aria-label': 'Abnahme und Leistung' });
    const values = [...day.demand, ...day.delivered, ...day.bestDelivered].filter(Number.isFinite);
    const highest = Math.max(0, ...values);
    const step = gridStep(highest);
    const plot = plotArea(svg, width, height, 0, Math.max(step, Math.ceil(highest * 1.08 / step) * step),
      'Abnahme und Leistung', false);
    shadeGaps(svg, plot, day.demand, day.delivered);
    svg.append(curve(plot, day.demand, DEMAND_COLOR, false),
      curve(plot, day.delivered, DELIVERED_COLOR, false),
      curve(plot, day.bestDelivered, BEST_COLOR, true));
    for (const { plant, hour } of day.breakdowns) {
      svg.append(svgNode('line', { x1: plot.x(hour), x2: plot.x(hour), y1: plot.upper,
        y2: plot.lower, stroke: BREAKDOWN_COLOR, 'stroke-dasharray': '3 2' }));
      svg.append(svgNode('text', { x: plot.x(hour) + 3, y: plot.upper + 11, 'font-size': 9,
        fill: BREAKDOWN_COLOR }, 'Störfall ' + plant));
    }
    legend(svg, plot.left + 190, plot.upper - 6, [[DEMAND_COLOR, 'Abnahme'],
      [DELIVERED_COLOR, 'Leistung'], [BEST_COLOR, 'bester Plan', true]]);
    return svg;
  }

  // The range that both plant charts of a day share: stacked output up, pumping down.
  function plantScale(...plantSets) {
    let top = 0;
    let bottom = 0;
    for (const plants of plantSets) {
      for (let h = 0; h < plants[0].output.length; ++h) {
        let up = 0;
        let down = 0;
        for (const plant of plants) {
          const v = Number.isFinite(plant.output[h]) ? plant.output[h] : 0;
          if (v >= 0) up += v; else down += v;
        }
        top = Math.max(top, up);
        bottom = Math.min(bottom, down);
      }
    }
    const step = gridStep(top - bottom);
    return { bottom: bottom < 0 ? Math.floor(bottom * 1.08 / step) * step : 0,
      top: Math.max(step, Math.ceil(top * 1.08 / step) * step) };
  }

  function plantChart(plants, scale, title) {
    const width = 560;
    const height = 230;
    const svg = svgNode('svg', { width, height, viewBox: '0 0 ' + width + ' ' + height,
      role: 'img', 'aria-label': title });
    const plot = plotArea(svg, width, height, scale.bottom, scale.top, title, true);
    for (let h = 0; h < plants[0].output.length; ++h) {
      let up = 0;
      let down = 0;
      plants.forEach((plant, p) => {
        const v = Number.isFinite(plant.output[h]) ? plant.output[h] : 0;
        if (v === 0) return;
        const from = v > 0 ? up : down;
        const to = from + v;
        if (v > 0) up = to; else down = to;
        const y0 = plot.y(Math.max(from, to));
        const y1 = plot.y(Math.min(from, to));
        svg.append(svgNode('rect', { x: plot.barX(h) - plot.barWidth / 2, y: y0,
          width: plot.barWidth, height: Math.max(0, y1 - y0), fill: PLANT_COLORS[p] }));
      });
    }
    svg.append(svgNode('line', { x1: plot.left, x2: plot.right, y1: plot.y(0), y2: plot.y(0),
      stroke: '#000', 'stroke-width': 0.8 }));
    return svg;
  }

  function plantLegend(plants) {
    const svg = svgNode('svg', { width: 560, height: 16, viewBox: '0 0 560 16' });
    plants.forEach((plant, p) => {
      svg.append(svgNode('rect', { x: 48 + p * 56, y: 3, width: 10, height: 10,
        fill: PLANT_COLORS[p] }));
      svg.append(svgNode('text', { x: 62 + p * 56, y: 12, 'font-size': 10 }, plant.code));
    });
    return svg;
  }

  function figuresTable(day) {
    const table = element('table');
    const head = element('tr');
    for (const title of ['', 'Kosten', 'Überdeckung', 'Unterdeckung', 'Summe']) {
      head.append(element('th', title));
    }
    table.append(head);
    const rows = [['dieser Tag', day.figures], ['bester Plan (' + day.planName + ')', day.bestFigures]];
    if (day.storedFigures) rows.push(['gespeichert in der Datei', day.storedFigures]);
    for (const [label, figures] of rows) {
      const line = element('tr');
      line.append(element('td', label));
      for (const key of ['cost', 'surplus', 'shortfall', 'score']) {
        line.append(element('td', figures[key], 'number'));
      }
      table.append(line);
    }
    return table;
  }

  // Per plant the energy and the cost, the day's beside the best plan's.
  function plantTable(day) {
    const table = element('table');
    const head = element('tr');
    for (const title of ['Kraftwerk', 'MWh', 'MWh bester Plan', 'Kosten', 'Kosten bester Plan']) {
      head.append(element('th', title));
    }
    table.append(head);
    for (const plant of day.debriefPlants) {
      const line = element('tr');
      line.append(element('td', plant.code));
      for (const key of ['energy', 'bestEnergy', 'cost', 'bestCost']) {
        line.append(element('td', plant[key], 'number'));
      }
      table.append(line);
    }
    return table;
  }

  function dayPage(day, index, rank) {
    const section = element('section', undefined, 'day');
    section.id = 'tag-' + index;
    const title = element('h2', rank + ' ' + day.name);
    section.append(title);
    section.append(element('p', (day.complete ? 'vollständig' : 'unvollständig, bewertet bis Stunde ' +
      day.lastHour) + '; Abstand zum besten Plan ' + day.distance + '.', 'note'));
    section.append(figuresTable(day));
    section.append(element('h3', 'Wo es am meisten kostete'));
    const debrief = element('ul', undefined, 'debrief');
    for (const sentence of day.sentences) debrief.append(element('li', sentence));
    if (day.sentences.length === 0) debrief.append(element('li', 'In keiner Stunde mehr als der beste Plan.'));
    section.append(debrief, plantTable(day));
    const charts = element('div', undefined, 'charts');
    const scale = plantScale(day.plants, day.bestPlants);
    charts.append(demandChart(day), plantChart(day.plants, scale, 'Leistung der Kraftwerke'),
      plantChart(day.bestPlants, scale, 'Leistung im besten Plan (' + day.planName + ')'));
    section.append(charts, plantLegend(day.plants));
    return section;
  }

  function show() {
    kv.ranking = pageClass.ranking();
    kv.references = pageClass.references();
    kv.refusals = pageClass.refusals();
    kv.notes = pageClass.notes();
    byId('results').hidden = false;
    showRanking();
    showReferences();
    showList('refused-box', 'refused', kv.refusals.map((r) => r.path + ': ' + r.reason));
    showList('notes-box', 'notes', kv.notes);
    const days = byId('days');
    days.replaceChildren(...kv.ranking.map((row, i) => dayPage(pageClass.dayPage(i), i + 1, row.rank)));
  }

  // --- the page's controls -------------------------------------------------------------------

  kv.csv = (german) => pageClass ? pageClass.csv(german) : '';
  kv.planFiles = () => (pageClass ? pageClass.planFiles() : [])
    .map(({ name, bytes }) => ({ name, bytes: Array.from(bytes) }));

  function wire() {
    const drop = byId('drop');
    drop.addEventListener('dragover', (event) => {
      event.preventDefault();
      drop.classList.add('over');
    });
    drop.addEventListener('dragleave', () => drop.classList.remove('over'));
    drop.addEventListener('drop', (event) => {
      event.preventDefault();
      drop.classList.remove('over');
      dropped(event.dataTransfer.items);
    });
    byId('pick-files').addEventListener('change', (event) => {
      addFiles(Array.from(event.target.files).map((file) => ({ path: file.name, top: file.name, file })));
      event.target.value = '';
    });
    byId('pick-folder').addEventListener('change', (event) => {
      addFiles(Array.from(event.target.files).map((file) => ({ path: file.webkitRelativePath,
        top: file.webkitRelativePath.split('/')[0], file })));
      event.target.value = '';
    });
    byId('clear').addEventListener('click', () => {
      chosen.clear();
      kv.runs += 1;
      byId('results').hidden = true;
      byId('days').replaceChildren();
      byId('progress').hidden = true;
      setStatus('');
      setError('');
      kv.state = 'ready';
    });
    byId('csv').addEventListener('click', () => download('auswertung.csv', kv.csv(true), 'text/csv'));
    byId('csv-english').addEventListener('click', () =>
      download('auswertung-en.csv', kv.csv(false), 'text/csv'));
    byId('plans').addEventListener('click', () => {
      for (const { name, bytes } of pageClass.planFiles()) download(name, bytes, 'application/octet-stream');
    });
    byId('print').addEventListener('click', () => window.print());
  }

  wire();
  loadModule().then((module) => {
    Module = module;
    kv.state = 'ready';
    if (chosen.size > 0) evaluate();
  }, (error) => {
    kv.state = 'error';
    setError('Die Auswertung lässt sich in diesem Browser nicht laden: ' + error.message);
  });
})();
