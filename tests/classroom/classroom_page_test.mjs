// The class in real Chromium pages: five pupils join the server and play a day with keys, on
// the page's virtual clock, while the teacher's page shows them live, then ranks them by the
// distance to the best plans; a hand-in that the server does not take waits in the browser,
// and a reload finds the seat again.
// Screenshots of the teacher's page go to KV_SCREENSHOTS (default build/test/classroom-screens).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { BUILD_DIR, SECRET, WEB_DIR, roundRecords, startClassroom } from './classroom_server.mjs';
import { PUPPETEER_LIMITS, STEP_MS, closeBrowser, limit, withLimits } from '../web/harness.mjs';

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
const SCREENS = process.env.KV_SCREENSHOTS || path.join(BUILD_DIR, 'classroom-screens');
const SEED = 4711;
const PUPILS = ['Anna', 'Ben <script>alert(1)</script>', 'Cem', 'Dörte', 'Emil'];
const require = createRequire(path.join(ROOT, 'tests', 'web', 'package.json'));

function missing() {
  if (!fs.existsSync(path.join(WEB_DIR, 'simulator.wasm'))) return 'no web build (scripts/build-web.sh)';
  if (!fs.existsSync(path.join(BUILD_DIR, 'classroom', 'classroom'))) return 'no classroom build';
  try {
    require.resolve('puppeteer-core');
  } catch (e) {
    return 'no puppeteer-core in tests/web/node_modules';
  }
  return false;
}

function chromium() {
  for (const candidate of [process.env.KV_CHROMIUM, '/usr/bin/chromium']) {
    if (candidate && fs.existsSync(candidate)) return candidate;
  }
  return 'chromium';
}

async function waitFor(page, predicate, argument, timeout = STEP_MS) {
  await page.waitForFunction(predicate, { timeout, polling: 50 }, argument);
}

// A copy of the day as the page hands it on, made by the core with the round's seed.
async function handOn(page, record, hour, finished) {
  await page.evaluate((bytes, h, f) => window.dispatchEvent(new CustomEvent('kalvanor-day',
    { detail: { hour: h, finished: f, record: new Uint8Array(bytes) } })),
  Array.from(record), hour, finished);
}

// Types one key at each wait of the program for a key.
async function typeKeys(page, keys) {
  for (const key of keys) {
    await waitFor(page, () => Module.kv && Module.kv.waiting, undefined);
    const waits = await page.evaluate(() => Module.kv.waits);
    await page.keyboard.press(key);
    await waitFor(page, (n) => !Module.kv.waiting || Module.kv.waits > n, waits);
  }
}

function dayKeys(player) {
  const keys = ['f', 'm'];
  for (let i = 0; i < player; ++i) keys.push('>');
  keys.push('v', '2', '0', '0', 'Enter');
  for (let hour = 0; hour <= 24; ++hour) keys.push('w');
  return keys;
}

describe('the classroom in Chromium', { skip: missing() }, () => {
  let browser;
  let server;
  const problems = [];

  before(async () => {
    const puppeteer = require('puppeteer-core');
    const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--window-size=1280,800'];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    browser = await puppeteer.launch({ executablePath: chromium(), headless: true, args,
      defaultViewport: { width: 1280, height: 800 }, ...PUPPETEER_LIMITS });
    server = await startClassroom({ seed: SEED });
    fs.mkdirSync(SCREENS, { recursive: true });
  });
  after(async () => {
    if (browser) await closeBrowser(browser);
    await server?.stop();
  });

  async function open(url, context) {
    const page = withLimits(await (context || browser).newPage());
    page.on('pageerror', (error) => problems.push(url + ': ' + error.message));
    page.on('console', (message) => {
      if (/Content.Security.Policy|Refused to/i.test(message.text())) {
        problems.push(url + ': ' + message.text());
      }
    });
    await page.goto(server.origin + url);
    return page;
  }

  async function joinAs(page, name) {
    await page.waitForSelector('#classroom-name');
    await page.type('#classroom-name', name);
    await page.click('#classroom-join button');
    await waitFor(page, () => window.kvClassroom.state.seat !== null);
  }

  const teacherSeats = (teacher) => teacher.evaluate(() => Array.from(
    document.querySelectorAll('#seats tbody tr'), (row) => Array.from(row.cells,
      (cell) => cell.textContent)));

  test('five pupils play a day, the teacher sees them live and ranks them at the end',
    { timeout: limit(60000) }, async () => {
      const teacher = await open('/lehrkraft#' + SECRET);
      await waitFor(teacher, () => window.kvTeacher.classView !== null);
      assert.equal(await teacher.evaluate(() => window.location.hash), '', 'no secret in the URL');

      const pupils = [];
      for (const name of PUPILS) {
        const context = await browser.createBrowserContext();
        const page = await open('/?seed=' + SEED + '&clock=virtual', context);
        await joinAs(page, name);
        pupils.push(page);
      }
      // A bare address is sent to the round's day.
      const bare = await open('/', await browser.createBrowserContext());
      assert.match(bare.url(), new RegExp('/\\?seed=' + SEED + '$'));
      await bare.close();
      await waitFor(teacher, (n) => window.kvTeacher.classView.seats.length === n, PUPILS.length);

      // Half the day, each pupil with a plant of their own at 200 MW; the teacher's table
      // follows within 2 s.
      const halfDay = 12;
      await Promise.all(pupils.map((page, i) => typeKeys(page, dayKeys(i).slice(0, -13))));
      const started = Date.now();
      await waitFor(teacher, (h) => window.kvTeacher.classView.seats.every((s) => s.hour === h),
        halfDay, 2000);
      const shownAfterMs = Date.now() - started;
      const during = await teacherSeats(teacher);
      assert.equal(during.length, 5);
      for (const row of during) {
        assert.equal(row[2], String(halfDay));
        assert.equal(row[3], 'spielt');
      }
      // The name is shown as the text it is.
      assert.ok(during.some((row) => row[1] === PUPILS[1]));
      assert.equal(await teacher.evaluate(() => document.querySelector('script:not([src])')), null);
      await teacher.screenshot({ path: path.join(SCREENS, 'teacher-during-the-day.png') });

      // The rest of the day and its results.
      await Promise.all(pupils.map((page, i) => typeKeys(page, dayKeys(i).slice(-13))));
      await waitFor(teacher, () => window.kvTeacher.classView.seats.every(
        (s) => s.state === 'fertig' && s.best), undefined, 300000);
      const ranked = await teacherSeats(teacher);
      assert.deepEqual(ranked.map((row) => row[0]), ['1', '2', '3', '4', '5']);
      const distances = ranked.map((row) => Number(row[9].replace(/[^0-9,]/g, '').replace(',', '.')));
      assert.deepEqual(distances, distances.slice().sort((a, b) => a - b), 'ranked by distance');
      const view = await teacher.evaluate(() => window.kvTeacher.classView);
      for (const seat of view.seats) {
        assert.ok(seat.best.score <= seat.score + 1e-6, seat.name + ': no better than the best plan');
        assert.ok(seat.best.bound <= seat.best.score + 1e-6);
      }
      await teacher.screenshot({ path: path.join(SCREENS, 'teacher-ranking.png') });
      await pupils[0].screenshot({ path: path.join(SCREENS, 'pupil-after-the-day.png') });
      // The search's plans come first; the solver's follow.
      await waitFor(teacher, () => window.kvTeacher.classView.seats.every((s) => s.best.final),
        undefined, 300000);
      await teacher.screenshot({ path: path.join(SCREENS, 'teacher-ranking-final.png') });

      // A pupil's day beside the best plan.
      await teacher.click('#seats tbody tr');
      await waitFor(teacher, () => !document.getElementById('detail').hidden);
      const debrief = await teacher.evaluate(() => Array.from(
        document.querySelectorAll('#detail-debrief li'), (item) => item.textContent));
      assert.ok(debrief.length >= 1 && debrief.length <= 3, 'the debrief: ' + debrief.join(' | '));
      await teacher.screenshot({ path: path.join(SCREENS, 'teacher-pupil-day.png'),
        fullPage: true });
      await teacher.click('#projector');
      await teacher.screenshot({ path: path.join(SCREENS, 'teacher-projector.png') });
      await teacher.keyboard.press('Escape');

      // The ZIP holds every pupil's day.
      const zip = await teacher.evaluate(async (secret) => {
        const response = await fetch('/api/class/days.zip',
          { headers: { Authorization: 'Bearer ' + secret } });
        return { status: response.status, size: (await response.arrayBuffer()).byteLength };
      }, SECRET);
      assert.equal(zip.status, 200);
      assert.ok(zip.size > 5 * 7111);
      console.log('the teacher saw hour ' + halfDay + ' of every pupil ' + shownAfterMs +
        ' ms after the last hand-in');
      assert.deepEqual(problems, []);
    });

  test('a hand-in refused while hand-ins are closed waits and is sent again; a reload ' +
       'rejoins the seat', { timeout: limit(12000) }, async () => {
    const secret = { headers: { Authorization: 'Bearer ' + SECRET } };
    const classView = async () => (await fetch(server.origin + '/api/class', secret)).json();
    // A round of its own, with the seed of the first test's day.
    await fetch(server.origin + '/api/class/round', { method: 'POST', body: '{"seed": ' + SEED + '}',
      ...secret });
    const context = await browser.createBrowserContext();
    const page = await open('/', context);
    await joinAs(page, 'Frieda');
    const records = roundRecords(SEED, 2);
    await fetch(server.origin + '/api/class/close', { method: 'POST', ...secret });
    await handOn(page, records[4], 5, false);
    await waitFor(page, () => document.getElementById('classroom-status').className === 'trouble');
    assert.equal((await classView()).seats[0].hour, undefined, 'nothing taken while closed');
    await fetch(server.origin + '/api/class/open', { method: 'POST', ...secret });
    await waitFor(page, () => window.kvClassroom.handedIn.includes(5));
    assert.equal((await classView()).seats[0].hour, 5);

    await page.reload();
    await waitFor(page, () => window.kvClassroom && window.kvClassroom.state.seat !== null);
    assert.equal(await page.evaluate(() => document.getElementById('classroom-seat').textContent),
      'Angemeldet als Frieda (Platz ' + (await classView()).seats[0].seat + ')');
    // The page has no copy of its own: the last hand-in is offered as a day file on drive C:.
    await waitFor(page, () => !document.getElementById('classroom-resume').hidden);
    await page.click('#classroom-resume');
    assert.equal(await page.evaluate(() => FS.readFile('/C/KLASSE.KV2')[6958]), 5,
      'the hand-in of hour 5 on drive C:');
    await handOn(page, records[6], 7, false);
    await waitFor(page, () => window.kvClassroom.handedIn.includes(7));
    const seats = (await classView()).seats;
    assert.equal(seats.length, 1, 'the same seat');
    assert.equal(seats[0].hour, 7);
    assert.deepEqual(problems, []);
  });
});
