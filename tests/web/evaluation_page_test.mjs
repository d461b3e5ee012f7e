// The evaluation page and its search worker in Debian's Chromium, on a class of days played by
// the native simulator and ranked by the native program evaluation: the same ranking and
// figures, best plans within the bounds that both state, the worker's replies, the page's CSV,
// plan files and printout, and the one-file page from file://.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  NATIVE_DIR, STEP_MS, WEB_DIR, closeBrowser, launchBrowser, limit, runNative, startServer,
  tempDir, withLimits,
} from './harness.mjs';

const DAY_BYTES = 7111;
const HOURS = (n) => 'w '.repeat(n);
// A name that would be markup if the page wrote names as HTML.
const MARKUP_NAME = '<img src=x onerror=window.kvInjected=1>.KV2';
// Days of different seeds and plays whose distances to their optimum lie far apart, a copy
// of one of them, a day saved in hour 10 and a file that is no day.
const PLAYS = [
  { name: 'ANNA', seed: 1, keys: '' },
  { name: 'BEN', seed: 2, keys: '> > v 200 <Enter>' },
  { name: 'CARLA', seed: 3, keys: '< v A <Enter>' },
];

let server;
let origin;
let browser;
let classDir;
let native;

// The fields of a German CSV line: ";" between them, a quoted field's quotes doubled.
function csvFields(line) {
  const fields = [];
  for (let at = 0; at <= line.length;) {
    if (line[at] !== '"') {
      const end = line.indexOf(';', at);
      fields.push(line.slice(at, end < 0 ? line.length : end));
      at = end < 0 ? line.length + 1 : end + 1;
      continue;
    }
    let field = '';
    for (at += 1; !(line[at] === '"' && line[at + 1] !== '"'); at += 1) {
      if (line[at] === '"') at += 1;
      field += line[at];
    }
    fields.push(field);
    at += 2;
  }
  return fields;
}

// The rows of a German CSV file's first table, up to its first empty line (no line ends in
// its fields here).
function csvRows(text) {
  const lines = text.replace(/^\uFEFF/, '').split('\r\n');
  const end = lines.indexOf('');
  return lines.slice(0, end < 0 ? lines.length : end).map(csvFields);
}

function numberOf(cell) {
  return Number(cell.replace(',', '.'));
}

function playDay(seed, keys) {
  const run = runNative('simulator', keys, { options: ['--seed=' + seed, '--journal=none'] });
  const files = Object.entries(run.drive).filter(([name]) => name.endsWith('.KV2'));
  assert.equal(files.length, 1, 'the simulator saved one day for seed ' + seed);
  return files[0][1];
}

function makeClass() {
  const dir = tempDir('evaluation');
  const klasse = path.join(dir, 'klasse');
  fs.mkdirSync(klasse);
  for (const { name, seed, keys } of PLAYS) {
    fs.writeFileSync(path.join(klasse, name + '.KV2'),
      playDay(seed, 'f m ' + keys + ' ' + HOURS(25) + '<Enter> ' + name + ' <Enter>'));
  }
  fs.copyFileSync(path.join(klasse, 'ANNA.KV2'), path.join(klasse, MARKUP_NAME));
  fs.writeFileSync(path.join(klasse, 'DORA.KV2'),
    playDay(4, 'f m ' + HOURS(10) + 's <Enter> DORA <Enter>'));
  fs.writeFileSync(path.join(klasse, 'NOTIZ.KV2'), 'keine Tagesdatei\n');
  return dir;
}

// The native program on the class folder, as a teacher runs it in the folder's parent.
function evaluateNatively(dir) {
  const result = spawnSync(path.join(NATIVE_DIR, 'evaluation'), ['--csv=auswertung.csv', 'klasse'],
    { cwd: dir, encoding: 'utf8', timeout: limit(60000) });
  assert.ok(result.status === 0 || result.status === 1, 'evaluation ran: ' +
    (result.error?.message || result.stderr));
  return csvRows(fs.readFileSync(path.join(dir, 'auswertung.csv'), 'utf8'));
}

async function openEvaluation(url) {
  const page = withLimits(await browser.newPage());
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => window.kvEvaluation && kvEvaluation.state !== 'loading');
  assert.equal(await page.evaluate(() => kvEvaluation.state), 'ready',
    await page.evaluate(() => kvEvaluation.error));
  return { page, errors };
}

async function evaluated(page) {
  await page.waitForFunction(() => ['done', 'error'].includes(kvEvaluation.state),
    { timeout: limit(60000) });
  return page.evaluate(() => ({ state: kvEvaluation.state, error: kvEvaluation.error,
    ranking: kvEvaluation.ranking, references: kvEvaluation.references,
    refusals: kvEvaluation.refusals, csv: kvEvaluation.csv(true) }));
}

before(async () => {
  ({ server, origin } = await startServer());
  browser = await launchBrowser();
  classDir = makeClass();
  native = evaluateNatively(classDir);
});

after(async () => {
  if (browser) await closeBrowser(browser);
  server?.closeAll();
  if (classDir) fs.rmSync(classDir, { recursive: true, force: true });
});

describe('the evaluation page', () => {
  test('a class folder ranks as the native program ranks it, with the same figures and the ' +
       'best plans within the bounds that both state', async () => {
    const { page, errors } = await openEvaluation(origin + '/evaluation.html');
    const picker = await page.$('#pick-folder');
    await picker.uploadFile(path.join(classDir, 'klasse'));
    const result = await evaluated(page);
    assert.equal(result.state, 'done', 'the page says: ' + result.error);

    const [heading, ...rows] = native;
    const column = (title) => heading.indexOf(title);
    const ranked = rows.filter((row) => row[column('Rang')] !== '');
    assert.deepEqual(result.ranking.map((row) => row.name), ranked.map((row) => row[column('Datei')]),
      'the same order');
    assert.deepEqual(result.refusals.map((r) => r.path), ['klasse/NOTIZ.KV2']);

    // Every column that does not depend on the solver is the same, cell for cell.
    const pageRows = csvRows(result.csv);
    assert.deepEqual(pageRows[0], heading);
    const same = heading.filter((title) => !['Abstand zum Optimum %', 'Optimum',
      'untere Schranke', 'Hinweis zum besten Plan', 'Bewertung',
      'Wo es am meisten kostete'].includes(title));
    pageRows.slice(1).forEach((row, i) => {
      for (const title of same) {
        assert.equal(row[column(title)], rows[i][column(title)], 'row ' + (i + 1) + ': ' + title);
      }
    });

    // Each side's bound holds for the other side's best plan: the page's optimum lies within
    // its stated gap of the best possible score.
    for (const [i, row] of ranked.entries()) {
      const reference = result.references[result.ranking[i].reference];
      const nativeOptimum = numberOf(row[column('Optimum')]);
      const nativeBound = numberOf(row[column('untere Schranke')]);
      assert.ok(reference.bound <= nativeOptimum + 0.1,
        row[column('Datei')] + ': page bound ' + reference.bound + ' above ' + nativeOptimum);
      assert.ok(reference.optimumValue >= nativeBound - 0.1,
        row[column('Datei')] + ': page optimum ' + reference.optimumValue + ' below ' + nativeBound);
      assert.ok(reference.gapPercent >= 0 && reference.gapPercent < 10, 'a gap that says something');
    }

    // Each day's page shows its debrief, the sentences of the CSV's cell for it.
    const shown = await page.$$eval('.day .debrief', (lists) => lists.map((list) =>
      Array.from(list.children, (item) => item.textContent).join(' ')));
    assert.deepEqual(shown, pageRows.slice(1, 1 + ranked.length)
      .map((row) => row[column('Wo es am meisten kostete')] || 'In keiner Stunde mehr als der beste Plan.'));
    assert.ok(shown.some((text) => /^Um \d+ Uhr /.test(text)), shown.join('\n'));

    // The file names are text, the copy of ANNA shares its figures, DORA is judged to hour 10.
    assert.equal(await page.evaluate(() => window.kvInjected), undefined);
    assert.equal(await page.$('#ranking img'), null);
    const byName = Object.fromEntries(result.ranking.map((row) => [row.name, row]));
    assert.equal(byName[MARKUP_NAME].score, byName['ANNA.KV2'].score);
    assert.deepEqual([byName['DORA.KV2'].hour, byName['DORA.KV2'].state], [10, 'unvollständig']);

    // Every search reported its progress while it ran; the bar of all days ends full and no
    // day's bar is left.
    const progress = await page.evaluate(() => ({ ...kvEvaluation.progress,
      bar: document.getElementById('progress-all').value,
      rows: document.querySelectorAll('#progress-days li').length }));
    assert.ok(progress.messages >= result.references.length,
      progress.messages + ' progress messages for ' + result.references.length + ' searches');
    assert.deepEqual([progress.overall, progress.bar, progress.days, progress.rows], [1, 1, [], 0]);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('the worker judges a record as the contract says and refuses what is no day the ' +
       'simulator makes', async () => {
    const { page } = await openEvaluation(origin + '/evaluation.html');
    const anna = fs.readFileSync(path.join(classDir, 'klasse', 'ANNA.KV2'));
    const changed = (offset, value) => {
      const bytes = Buffer.from(anna);
      bytes[offset] = value;
      return Array.from(bytes);
    };
    // Each refused record with what its message must say: the exponent of hour 5's demand
    // raised to its top, and K1's cost per kWh (a 16-bit field at 20 + 2 * 5) made 1.
    const refused = [
      [Array.from(anna.subarray(0, 100)), /^keine Tagesdatei: 100 statt 7111 Bytes$/],
      [changed(236 + 6 * 5, 0xFF), /^Abnahme .* in Stunde 5 liegt außerhalb/],
      [changed(30, 1), /^veränderte Kosten-Tabellen/],
    ];
    // A day saved at hour 0, as the simulator page hands on at the start of the day.
    const notBegun = Array.from(playDay(5, 'f m s <Enter> NULL <Enter>'));
    // Only the request that asks for it gets progress messages, all before its reply and no
    // more than a few a second.
    const judged = await page.evaluate((day, start, others) => new Promise((resolve) => {
      const worker = new Worker('evaluation_worker.js');
      const got = [];
      const progress = [];
      let sent;
      let searchMs;
      const expected = 3 + others.length;
      worker.onmessage = (event) => {
        if (!('ok' in event.data)) {
          progress.push({ ...event.data, replies: got.length });
          return;
        }
        got.push(event.data);
        if (event.data.id === 7) {
          searchMs = performance.now() - sent;
          worker.postMessage({ id: 'plan', record: event.data.bestRecord.slice(0) });
        }
        if (got.length === expected) {
          worker.terminate();
          resolve({ progress, searchMs, replies: got.map((reply) => (reply.ok
            ? { ...reply, bestRecord: reply.bestRecord.byteLength } : reply)) });
        }
      };
      sent = performance.now();
      worker.postMessage({ id: 7, record: new Uint8Array(day).buffer, progress: true });
      worker.postMessage({ id: 'start', record: new Uint8Array(start) });
      others.forEach((bytes, i) => worker.postMessage({ id: i, record: new Uint8Array(bytes).buffer }));
    }), Array.from(anna), notBegun, refused.map(([bytes]) => bytes));
    const { replies, progress, searchMs } = judged;
    assert.ok(progress.length > 0 && progress.length <= 2 + 4 * searchMs / 1000,
      progress.length + ' progress messages in ' + searchMs + ' ms');
    for (const [i, message] of progress.entries()) {
      assert.deepEqual(Object.keys(message).sort(), ['id', 'progress', 'replies']);
      assert.deepEqual([message.id, message.replies], [7, 0], 'before the reply to its request');
      assert.ok(message.progress > (i > 0 ? progress[i - 1].progress : 0) && message.progress <= 1,
        'shares rise: ' + progress.map((m) => m.progress).join(', '));
    }
    const day = replies.find((r) => r.id === 7);
    const plan = replies.find((r) => r.id === 'plan');
    const annaRow = native.find((row) => row[1] === 'ANNA.KV2');
    assert.equal(day.ok, true);
    assert.deepEqual([day.hour, day.complete], [24, true]);
    assert.ok(Math.abs(day.score - numberOf(annaRow[8])) < 0.06, day.score + ' vs ' + annaRow[8]);
    assert.ok(day.bound <= day.bestScore && day.bestScore < day.score);
    assert.ok(Math.abs(day.gapPercent - (day.bestScore - day.bound) / day.bound * 100) < 1e-6);
    assert.ok(Math.abs(day.distancePercent -
      (day.score - day.bestScore) / day.bestScore * 100) < 1e-6);
    assert.equal(day.sentences.length, 3);
    for (const sentence of day.sentences) assert.match(sentence, /^[A-ZÄÖÜ].+\.$/);
    assert.equal(day.bestRecord, DAY_BYTES);
    const start = replies.find((r) => r.id === 'start');
    assert.deepEqual([start.ok, start.hour, start.complete, start.bestRecord], [true, 0, false,
      DAY_BYTES]);
    assert.ok(start.bound <= start.bestScore && start.distancePercent >= 0);
    refused.forEach(([, message], i) => {
      const reply = replies.find((r) => r.id === i);
      assert.equal(reply.ok, false, 'record ' + i);
      assert.match(reply.message, message);
    });
    // The best plan, judged itself, is its own best plan's score.
    assert.equal(plan.ok, true);
    assert.ok(Math.abs(plan.score - day.bestScore) < 0.5, plan.score + ' vs ' + day.bestScore);
    await page.close();
  });

  test('the plan files, the printout and the one-file page from file://', async () => {
    const { page } = await openEvaluation(
      'file://' + path.join(WEB_DIR, 'evaluation_offline.html'));
    const picker = await page.$('#pick-files');
    await picker.uploadFile(...['ANNA.KV2', 'BEN.KV2'].map((n) => path.join(classDir, 'klasse', n)));
    const result = await evaluated(page);
    assert.equal(result.state, 'done', 'the page says: ' + result.error);
    const nativeOrder = native.filter((row) => ['ANNA.KV2', 'BEN.KV2'].includes(row[1]))
      .map((row) => row[1]);
    assert.deepEqual(result.ranking.map((row) => row.name), nativeOrder);

    const plans = await page.evaluate(() => kvEvaluation.planFiles());
    assert.deepEqual(plans.map((p) => [p.name, p.bytes.length]),
      [['BESTA.KV2', DAY_BYTES], ['BESTB.KV2', DAY_BYTES]]);
    // A plan file is a day the native program reads, ranked at its own optimum.
    const dir = tempDir('plans');
    for (const { name, bytes } of plans) fs.writeFileSync(path.join(dir, name), Buffer.from(bytes));
    const check = spawnSync(path.join(NATIVE_DIR, 'evaluation'), ['--csv=plan.csv', 'BESTA.KV2'],
      { cwd: dir, encoding: 'utf8', timeout: STEP_MS });
    assert.equal(check.status, 0, check.error?.message || check.stderr);
    const [, planRow] = csvRows(fs.readFileSync(path.join(dir, 'plan.csv'), 'utf8'));
    fs.rmSync(dir, { recursive: true, force: true });
    const annaPlan = result.references[result.ranking.find((r) => r.name === 'ANNA.KV2').reference];
    assert.equal(planRow[4], 'vollständig');
    assert.ok(Math.abs(numberOf(planRow[8]) - annaPlan.optimumValue) < 0.5,
      planRow[8] + ' vs ' + annaPlan.optimumValue);

    // Printed: the ranking, then one page per day, without the page's controls.
    const pdf = Buffer.from(await page.pdf({ preferCSSPageSize: true })).toString('latin1');
    const pages = (pdf.match(/\/Type\s*\/Page[^s]/g) || []).length;
    assert.equal(pages, 1 + result.ranking.length, 'pages');
    await page.emulateMediaType('print');
    assert.equal(await page.$eval('#input', (node) => getComputedStyle(node).display), 'none');
    await page.close();
  });
});
