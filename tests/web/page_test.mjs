// The web pages in Debian's Chromium, Firefox ESR and WebKitGTK: the programs typed as a person
// types them, compared with the native programs in the headless front end for the same seed
// and keys. The pages run on their virtual clock, so that the program's pauses pass at once;
// the one-file page keeps real time. On a machine of many cores the engines run side by side
// (each engine's tests one after another), on a small one one after another.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { DAY_BYTES, HOURS, SEED, engineSuite, typeAndCompare } from './engine_suite.mjs';
import {
  ENGINES, STEP_MS, WEB_DIR, limit, openEngine, openProgram, pageDrive, runNative, startServer,
  tempDir, typeScript,
} from './harness.mjs';

// KV_SHOTS_DIR: where the tests leave screenshots of the pages.
const SHOTS = process.env.KV_SHOTS_DIR || null;
if (SHOTS) fs.mkdirSync(SHOTS, { recursive: true });

// KV_JOBS: the processors the tests may take (all of them unless said).
const SIDE_BY_SIDE = (Number(process.env.KV_JOBS) || os.availableParallelism()) >= 8;

const waitForFile = async (file) => {
  for (const end = Date.now() + STEP_MS; Date.now() < end && !fs.existsSync(file);) {
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  return fs.readFileSync(file);
};

// The entries of a ZIP file whose entries are stored, as { name: Buffer }.
function storedEntries(zip) {
  const entries = {};
  for (let at = 0; zip.readUInt32LE(at) === 0x04034b50;) {
    assert.equal(zip.readUInt16LE(at + 8), 0, 'stored, not compressed');
    const size = zip.readUInt32LE(at + 18);
    const nameLength = zip.readUInt16LE(at + 26);
    const name = zip.toString('utf8', at + 30, at + 30 + nameLength);
    entries[name] = zip.subarray(at + 30 + nameLength, at + 30 + nameLength + size);
    at += 30 + nameLength + size;
  }
  return entries;
}

function engineTests(engine) {
  if (ENGINES[engine]) {
    engineSuite(engine, { screenshots: SHOTS });
  } else {
    test('the simulator page in ' + engine, { skip: 'no ' + engine + ' on this machine' });
  }
}

// WebKitGTK runs after the other engines, which run side by side on a machine of many cores.
describe('the pages', { concurrency: SIDE_BY_SIDE }, () => {
  engineTests('chromium');
  engineTests('firefox');

  describe('the pages in Chromium', { concurrency: false }, () => {
    let engine;
    let browserSession;
    before(async () => {
      engine = await openEngine('chromium');
      browserSession = await engine.browser.target().createCDPSession();
    });
    after(async () => { await engine?.close(); });

    // A page of its own origin and browser context, with its download folder.
    async function chromiumPage(url, { viewport, options } = {}) {
      const { server, origin } = await startServer();
      const page = await engine.newPage();
      if (viewport) await page.page.setViewport(viewport);
      const downloads = tempDir('downloads');
      await browserSession.send('Browser.setDownloadBehavior', { behavior: 'allow',
        downloadPath: downloads, browserContextId: page.page.browserContext().id });
      await openProgram(engine, origin + url, { page, ...options });
      return { page, origin, downloads, done: async () => {
        assert.deepEqual(await page.evaluate(() => Module.kv.errors), []);
        await page.close();
        server.closeAll();
        fs.rmSync(downloads, { recursive: true, force: true });
      } };
    }

    test('a finished day stays on the page for download whatever the pupil answers at the ' +
         'final save, beside the result', async () => {
      const script = 'f m > > v 200 <Enter> ' + HOURS(25) + '<Enter> <Esc>';
      const journal = tempDir('journal');
      const native = runNative('simulator', script, { options: ['--seed=' + SEED, '--journal=' + journal] });
      assert.equal(native.exitCode, 0, native.stderr);
      const [kept] = fs.readdirSync(journal);
      const finished = fs.readFileSync(path.join(journal, kept));
      fs.rmSync(journal, { recursive: true, force: true });

      const { page, downloads, done } = await chromiumPage('/index.html?seed=' + SEED);
      await typeScript(page, script);
      assert.deepEqual(Object.keys(await pageDrive(page)), [], 'the pupil did not save');
      const panel = await page.evaluate(() => ({
        shown: !document.getElementById('results').hidden,
        figures: Array.from(document.querySelectorAll('#figures tr'), (row) => row.cells[0].textContent),
      }));
      assert.deepEqual(panel, { shown: true, figures: ['Kosten', 'Überdeckung', 'Unterdeckung', 'Summe'] });
      await page.click('#day-download');
      const name = await page.evaluate(() => Module.kv.dayName + '.KV2');
      const downloaded = await waitForFile(path.join(downloads, name));
      assert.equal(downloaded.length, DAY_BYTES);
      assert.ok(downloaded.equals(finished), 'the finished day as the native journal keeps it');

      // The best plan comes from the evaluation's worker when the site has it.
      const hasWorker = fs.existsSync(path.join(WEB_DIR, 'evaluation_worker.js'));
      await page.waitFor(() => Module.kv.best !== null, null, limit(60000));
      const best = await page.evaluate(() => ({ ...Module.kv.best, bestRecord: undefined,
        note: document.getElementById('best-note').textContent,
        rows: Array.from(document.querySelectorAll('#best-figures tr'), (row) => row.cells[0].textContent) }));
      if (hasWorker) {
        assert.equal(best.ok, true, best.message);
        assert.ok(best.bestScore <= best.score, 'the best plan is no worse than the day');
        assert.equal(best.sentences.length, 3);
        assert.deepEqual(best.rows, ['Ihr Tag', 'Bester Plan', 'Abstand']);
        // Both demand charts beside each other, drawn by the program's own chart: the best
        // plan's as the native build shows it once the plan is loaded.
        await page.waitFor(() => Module.kv.charts === true);
        const plan = Buffer.from(await page.evaluate(() => btoa(String.fromCharCode.apply(null,
          new Uint8Array(Module.kv.best.bestRecord)))), 'base64');
        assert.equal(plan.length, DAY_BYTES);
        const shown = runNative('simulator', 'f m l <Enter> PLAN <Enter> g',
          { options: ['--seed=1'], files: { 'PLAN.KV2': plan } }).screens[10].picture;
        const words = Buffer.from(Uint32Array.from(shown.rgb).buffer).toString('base64');
        const differing = await page.evaluate(async (w, h, b64) => {
          const img = document.getElementById('best-chart');
          await img.decode();
          if (img.naturalWidth !== w || img.naturalHeight !== h) return -1;
          const sheet = document.createElement('canvas');
          sheet.width = w;
          sheet.height = h;
          const paper = sheet.getContext('2d');
          paper.drawImage(img, 0, 0);
          const data = paper.getImageData(0, 0, w, h).data;
          const expected = new Uint32Array(Uint8Array.from(atob(b64), (c) => c.charCodeAt(0)).buffer);
          let count = 0;
          for (let p = 0; p < expected.length; ++p) {
            if (((data[4 * p] << 16) | (data[4 * p + 1] << 8) | data[4 * p + 2]) !== expected[p]) count += 1;
          }
          return count;
        }, shown.width, shown.height, words);
        assert.equal(differing, 0, 'the best plan\'s chart as the native build draws it');
      } else {
        assert.equal(best.ok, false);
        assert.match(best.note, /beste Plan/);
      }
      if (SHOTS) await page.page.screenshot({ path: path.join(SHOTS, 'result-panel.png'), fullPage: true });
      await done();
    });

    test('with the origin\'s quota at 40 000 bytes a save is refused as on a full drive, and ' +
         'the program goes on', async () => {
      const { server, origin } = await startServer();
      const page = await engine.newPage();
      const client = await page.page.createCDPSession();
      await client.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 40000 });
      await openProgram(engine, origin + '/index.html?seed=' + SEED, { page });
      const script = 'f m w w s <Enter> <Enter>';
      // The same screens as the native build on a drive without room, with the dialogue's
      // refusal; the program then asks for a drive again.
      const native = runNative('simulator', script, { options: ['--seed=' + SEED, '--free-space-c=0'] });
      await typeAndCompare(page, script, native, { end: false });
      const refusal = await page.evaluate(() => Module.kv.snapshots.find(
        (text) => text && text.includes('Nicht genügend Speicherplatz !')));
      assert.match(refusal, /Freier Platz zum Speichern: 0/);
      assert.deepEqual(await page.evaluate(() => Module.kv.driveFiles()), [], 'no file, no leftover');
      assert.match(await page.evaluate(() => document.getElementById('message').textContent),
        /passt nicht mehr/);
      await client.detach();
      await page.close();
      server.closeAll();
    });

    test('an uploaded day file is loaded as the native build loads it; one over a day on C: ' +
         'asks first; other files are refused; all days download as one ZIP', async () => {
      const morning = runNative('simulator', 'f m ' + HOURS(7) + 's <Enter> MORGEN <Enter> <Ctrl-C>',
        { options: ['--seed=' + SEED] }).drive['MORGEN.KV2'];
      const early = runNative('simulator', 'f m ' + HOURS(3) + 's <Enter> MORGEN <Enter> <Ctrl-C>',
        { options: ['--seed=' + SEED] }).drive['MORGEN.KV2'];
      assert.equal(morning.length, DAY_BYTES);
      const dir = tempDir('upload');
      const files = {
        'MORGEN.KV2': morning,
        'KURZ.KV2': morning.subarray(0, 100),  // not a day file's size
        'ZULANGER.KV2': morning,  // more than 7 letters
        'NOTIZ.TXT': Buffer.from('Tag 1\n'),
      };
      for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), bytes);
      fs.mkdirSync(path.join(dir, 'again'));
      fs.writeFileSync(path.join(dir, 'again', 'MORGEN.KV2'), early);

      const { page, downloads, done } = await chromiumPage('/index.html?seed=' + SEED);
      const input = await page.page.$('#upload');
      await input.uploadFile(...Object.keys(files).map((name) => path.join(dir, name)));
      await page.waitFor(() => document.getElementById('message').textContent !== '');
      assert.deepEqual(Object.keys(await pageDrive(page)), ['MORGEN.KV2']);
      const message = await page.evaluate(() => document.getElementById('message').textContent);
      for (const refused of ['KURZ.KV2', 'ZULANGER.KV2', 'NOTIZ.TXT']) {
        assert.ok(message.includes(refused), refused + ' in: ' + message);
      }
      // The same name again: kept when the pupil says no, replaced when yes.
      for (const [answer, expected] of [[false, morning], [true, early]]) {
        const asked = new Promise((resolve) => page.page.once('dialog', async (dialog) => {
          resolve(dialog.message());
          await (answer ? dialog.accept() : dialog.dismiss());
        }));
        const uploads = await page.evaluate(() => Module.kv.uploads);
        await input.uploadFile(path.join(dir, 'again', 'MORGEN.KV2'));
        assert.match(await asked, /MORGEN\.KV2 gibt es schon/);
        await page.waitFor((n) => Module.kv.uploads > n, uploads);
        assert.ok((await pageDrive(page))['MORGEN.KV2'].equals(expected), 'answer ' + answer);
      }

      const load = 'f m l <Enter> MORGEN <Enter> w <Ctrl-C>';
      const native = runNative('simulator', load,
        { options: ['--seed=' + SEED], files: { 'MORGEN.KV2': (await pageDrive(page))['MORGEN.KV2'] } });
      await typeAndCompare(page, load, native);

      await page.click('#download-all');
      const zip = await waitForFile(path.join(downloads, 'kalvanor-tage.zip'));
      const entries = storedEntries(zip);
      assert.deepEqual(Object.keys(entries), ['MORGEN.KV2']);
      assert.ok(entries['MORGEN.KV2'].equals((await pageDrive(page))['MORGEN.KV2']));
      const listed = fs.existsSync('/usr/bin/unzip') ? (await import('node:child_process'))
        .spawnSync('unzip', ['-t', path.join(downloads, 'kalvanor-tage.zip')], { encoding: 'utf8' }) : null;
      if (listed) assert.equal(listed.status, 0, listed.stdout);
      fs.rmSync(dir, { recursive: true, force: true });
      await done();
    });

    test('the speaker gives the native build\'s tones, bells and siren, and shows them while ' +
         'the sound is off; F11 and the buttons belong to the page', async () => {
      // Seed 2 has a breakdown, with its siren, in the first twelve hours.
      const script = 'f m ' + HOURS(12) + '<Ctrl-C>';
      const { page, done } = await chromiumPage('/index.html?seed=2');
      const muteButton = () => page.evaluate(() => [document.getElementById('mute').textContent,
        document.getElementById('mute').ariaPressed]);
      assert.deepEqual(await muteButton(), ['Ton: aus', 'true'], 'silent before the first key');
      await page.evaluate(() => {
        window.kvShown = [];
        new MutationObserver(() => window.kvShown.push(document.getElementById('speaker').textContent))
          .observe(document.getElementById('speaker'), { childList: true, characterData: true, subtree: true });
      });
      await typeScript(page, script, {
        afterWait: async (p, n) => {
          if (n !== 3) return;
          assert.deepEqual(await muteButton(), ['Ton: an', 'false'], 'sound after the first keys');
          const waits = await p.evaluate(() => Module.kv.waits);
          await p.page.keyboard.press('F11');
          await p.waitFor(() => document.fullscreenElement !== null);
          assert.equal(await p.evaluate(() => document.fullscreenElement.id), 'screen-box');
          await p.page.keyboard.press('F11');
          await p.waitFor(() => document.fullscreenElement === null);
          await p.click('#mute');
          assert.deepEqual(await muteButton(), ['Ton: aus', 'true']);
          assert.equal(await p.evaluate(() => Module.kv.waits), waits, 'no key reached the program');
        },
      });
      const native = runNative('simulator', script, { options: ['--seed=2'], speakerLog: true });
      const lines = native.speaker.split('\n').filter((line) => line !== '');
      const tones = lines.filter((line) => !line.endsWith(' bell')).map((line) => Number(line.split(' ')[1]));
      assert.ok(tones.length > 1000, 'a siren among the tones: ' + tones.length);
      const played = await page.evaluate(() => ({ tones: Module.kv.tones, bells: Module.kv.bells }));
      assert.equal(played.bells, lines.length - tones.length, 'bells');
      assert.deepEqual(played.tones, tones);
      const shown = new Set(await page.evaluate(() => window.kvShown));
      for (const text of ['♪ Sirene', '♪ Piep']) assert.ok(shown.has(text), text + ' with the sound off');
      await done();
    });

    test('the charts in every graphics mode show the native pixels', async () => {
      // CGA and MCGA 320 x 200, EGA 640 x 350 (colour and monochrome), Hercules 720 x 348.
      const script = 'f m w k m g m <Ctrl-C>';
      for (const adapter of ['cga', 'mcga', 'ega', 'egamono', 'herc']) {
        const { page, done } = await chromiumPage('/index.html?seed=3&adapter=' + adapter);
        const native = runNative('simulator', script, { options: ['--seed=3', '--adapter=' + adapter] });
        assert.equal(native.exitCode, 0, native.stderr);
        assert.ok(await typeAndCompare(page, script, native) >= 3, adapter);
        await done();
      }
    });

    test('the one-file page runs from file:// in real time', async () => {
      const page = await openProgram(engine, 'file://' + path.join(WEB_DIR, 'simulator_offline.html') +
        '?seed=' + SEED, { realTime: true });
      const script = 'f m <Ctrl-C>';
      const native = runNative('simulator', script, { options: ['--seed=' + SEED] });
      const started = Date.now();
      await typeAndCompare(page, script, native);
      // The title stands for four seconds of the page's own clock.
      assert.ok(Date.now() - started >= 3900, 'the pauses took their time');
      assert.equal(await page.evaluate(() => document.querySelector('link[rel=manifest]')), null);
      assert.deepEqual(await page.evaluate(() => Module.kv.errors), []);
      await page.close();
    });

    test('a pupil\'s page: no test instruments, the program\'s own figures, installable', async () => {
      const { server, origin } = await startServer();
      const page = await engine.newPage();
      await page.goto(origin + '/index.html?seed=' + SEED);
      await page.waitFor(() => Module.kv && Module.kv.waiting);
      const state = await page.evaluate(async () => ({
        instruments: ['snapshots', 'tones', 'differingPixels', 'keydowns', 'errors']
          .filter((name) => name in Module.kv),
        constants: Module.kv.constants,
        manifest: document.querySelector('link[rel=manifest]')?.getAttribute('href'),
        icon: document.querySelector('link[rel=icon]').href.startsWith('data:image/svg+xml,'),
        worker: (await navigator.serviceWorker.ready).active.scriptURL.endsWith('/service_worker.js'),
      }));
      assert.deepEqual(state.instruments, []);
      assert.deepEqual(state.constants, { dayFileBytes: 7111, dayNameLetters: 7, bellHertz: 800,
        bellMs: 150, unitsPerInch: 2160, pageWidth: 17858, pageHeight: 25257 });
      assert.equal(state.manifest, 'manifest.webmanifest');
      assert.ok(state.icon && state.worker);
      const manifest = JSON.parse(fs.readFileSync(path.join(WEB_DIR, 'manifest.webmanifest'), 'utf8'));
      assert.ok(fs.existsSync(path.join(WEB_DIR, manifest.icons[0].src)));
      // Once kept, the page opens with the server gone.
      await page.reload();
      await page.waitFor(() => navigator.serviceWorker.controller !== null);
      server.closeAll();
      await page.reload();
      await page.waitFor(() => Module.kv && Module.kv.waiting);
      await page.close();
    });

    test('full screen keeps 4:3 with black bars; the screen takes the height of the window; ' +
         'the key bar shows by itself on a tablet and plays by touch', async () => {
      const { page, done } = await chromiumPage('/index.html?seed=' + SEED);
      assert.equal(await page.evaluate(() => document.getElementById('keybar').hidden), true,
        'no key bar on a desktop unless asked for');
      await page.click('#keybar-toggle');
      assert.equal(await page.evaluate(() => document.getElementById('keybar').hidden), false);
      await page.click('#keybar-toggle');
      const measure = () => page.evaluate(() => {
        const box = document.getElementById('screen').getBoundingClientRect();
        return { width: box.width, height: box.height, ratio: box.width / box.height,
          background: getComputedStyle(document.getElementById('screen-box')).backgroundColor };
      });
      for (const [width, height] of [[1366, 768], [1920, 1080]]) {
        await page.page.setViewport({ width, height });
        await page.page.keyboard.press('F11');
        await page.waitFor(() => document.fullscreenElement !== null);
        const shown = await measure();
        assert.ok(Math.abs(shown.ratio - 4 / 3) < 0.005, width + 'x' + height + ': ' + shown.ratio);
        assert.ok(Math.abs(shown.height - height) < 2, 'the whole height');
        assert.equal(shown.background, 'rgb(0, 0, 0)', 'black bars');
        await page.page.keyboard.press('F11');
        await page.waitFor(() => document.fullscreenElement === null);
      }
      await page.page.setViewport({ width: 1024, height: 768 });
      const at1024 = await measure();
      assert.ok(at1024.height > 0.85 * 768, 'the height at 1024 x 768: ' + at1024.height);
      await page.page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
      // A phone in portrait (the page loads again as one, with its key bar).
      await page.waitFor(() => Module.kv && Module.kv.waiting);
      assert.ok((await measure()).width > 360, 'the width of a phone in portrait');
      await done();

      // A tablet: the key bar by itself, and every key the screens take on it.
      const tablet = await chromiumPage('/index.html?seed=' + SEED,
        { viewport: { width: 820, height: 1180, isMobile: true, hasTouch: true } });
      const labels = await tablet.page.evaluate(() => Array.from(
        document.querySelectorAll('#keybar button'), (b) => b.textContent));
      assert.equal(await tablet.page.evaluate(() => document.getElementById('keybar').hidden), false);
      for (const label of [...'0123456789', 'A', 'V', 'W', 'G', 'K', 'S', 'L', '<', '>', 'ENTER',
        'ESC', '⌫', 'M', 'F', 'Alt-H', 'Strg-C']) {
        assert.ok(labels.includes(label), label + ' on the key bar');
      }
      const script = 'f m > v 1 5 0 <Enter> w';
      const native = runNative('simulator', script + ' <Ctrl-C>', { options: ['--seed=' + SEED] });
      const tap = async (label) => {
        const button = await tablet.page.page.evaluateHandle((l) => Array.from(
          document.querySelectorAll('#keybar button')).find((b) => b.textContent === l), label);
        const box = await button.boundingBox();
        await tablet.page.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      };
      let screen = 0;
      for (const label of ['F', 'M', '>', 'V', '1', '5', '0', 'ENTER', 'W', 'Strg-C']) {
        await tablet.page.waitFor((n) => Module.kv.ended !== null || (Module.kv.waiting &&
          Module.kv.waits >= n), screen + 1);
        const text = await tablet.page.evaluate((i) => Module.kv.snapshots[i], screen);
        if (native.screens[screen].text !== undefined) assert.equal(text, native.screens[screen].text, label);
        screen += 1;
        if (label === 'W' && SHOTS) {
          await tablet.page.page.screenshot({ path: path.join(SHOTS, 'touch-key-bar-tablet.png') });
        }
        await tap(label);
      }
      await tablet.page.waitFor(() => Module.kv.ended !== null);
      assert.equal(screen, native.screens.length);
      await tablet.done();
    });

    test('the printer set-up page writes the native build\'s drucker.kfg, and the simulator ' +
         'prints with it', async () => {
      const setup = '<Enter> 2 4 <Enter> <Ctrl-X>';
      const { page, origin, done } = await chromiumPage('/printer_setup.html');
      const native = runNative('printer_setup', setup);
      assert.equal(native.exitCode, 0, native.stderr);
      await typeAndCompare(page, setup, native);
      const drive = await pageDrive(page);
      assert.deepEqual(Object.keys(drive), ['DRUCKER.KFG']);
      assert.ok(drive['DRUCKER.KFG'].equals(native.drive['DRUCKER.KFG']));
      assert.equal(await page.evaluate(() => Module.kv.ended.exitCode), 0);

      // The simulator of the same site reads it from drive C: and prints the demand chart.
      await openProgram(engine, origin + '/index.html?seed=' + SEED, { page });
      await typeScript(page, 'f m ' + HOURS(12) + 'g <Alt-H> m <Ctrl-C>');
      const printed = await page.evaluate(() => ({
        count: Module.kv.printouts, needles: Module.kv.printoutNeedles,
        shown: !document.getElementById('printout').hidden,
      }));
      // A 24-needle printer, but the graphics code kept from the defaults (ESC L) prints 8 dots
      // a column.
      assert.deepEqual(printed, { count: 1, needles: 9, shown: true });
      const black = await page.evaluate(async () => {
        const img = document.getElementById('printout-picture');
        await img.decode();
        const sheet = document.createElement('canvas');
        sheet.width = img.naturalWidth;
        sheet.height = img.naturalHeight;
        const paper = sheet.getContext('2d');
        paper.drawImage(img, 0, 0);
        const data = paper.getImageData(0, 0, sheet.width, sheet.height).data;
        let dots = 0;
        for (let i = 0; i < data.length; i += 4) if (data[i] === 0 && data[i + 1] === 0) dots += 1;
        return { dots, portrait: sheet.height > sheet.width };
      });
      assert.ok(black.portrait, 'an A4 sheet upright');
      assert.ok(black.dots > 10000, 'the chart in black dots: ' + black.dots);
      await done();
    });
  });
});

engineTests('webkit');
