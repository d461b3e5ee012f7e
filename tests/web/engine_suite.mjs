// What the simulator page must do in every browser engine: a whole seeded day with the native
// build's screens and day files, kept on drive C: over a reload; a day reloaded in its middle
// that goes on to the same day file; and the key table, as each engine reports its keys.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  differingPixels, openEngine, openProgram, pageDrive, runNative, startServer, typeScript,
} from './harness.mjs';

export const SEED = 7;
export const DAY_BYTES = 7111;
export const HOURS = (n) => 'w '.repeat(n);
// The monitor question, the introduction, a plan for GA, both charts, a save under a name in
// hour 1, automatic regulation for PS, the rest of the day and the final save.
export const DAY = 'f m > > v 200 <Enter> k m g m w s <Enter> ZUG <Enter> < v A <Enter> ' +
  HOURS(24) + '<Enter> TAG <Enter>';

// Types the script and checks at every wait for a key that the page shows the native screen
// of that moment: the same text, or the same pixels while graphics is shown.
// Types the script and checks at every wait for a key that the page shows the native screen
// of that moment: the same text, or the same pixels while graphics is shown. With end: false
// the program is left waiting after the last key, and that screen is checked too.
export async function typeAndCompare(page, script, native, options = {}) {
  let screen = 0;
  let pictures = 0;
  let lastWait = 0;
  // The screen of the page's n-th wait for a key.
  const compare = async (p, n) => {
    const expected = native.screens[screen];
    const where = 'screen ' + (screen + 1);
    screen += 1;
    lastWait = n;
    assert.ok(expected, where + ' has a native screen');
    const text = await p.evaluate((i) => Module.kv.snapshots[i], n - 1);
    if (expected.text !== undefined) {
      assert.equal(text, expected.text, where);
    } else {
      pictures += 1;
      assert.equal(text, null, where + ' is graphics in both');
      assert.equal(await differingPixels(p, expected.picture), 0, where + ': pixels that differ');
    }
  };
  await typeScript(page, script, { ...options, afterWait: compare });
  if (options.end === false) {
    // The native run goes on past its keys: it types Ctrl-C when they run out.
    await page.waitFor((n) => Module.kv.waiting && Module.kv.waits > n, lastWait);
    await compare(page, lastWait + 1);
  } else {
    assert.equal(screen, native.screens.length, 'one screen at every key');
  }
  return pictures;
}

async function noErrors(page) {
  assert.deepEqual(await page.evaluate(() => Module.kv.errors), []);
}

// The key table as the page reads it from each engine's keydown events: the place (code), the
// character (key) and the modifiers the program's key translation takes.
const KEY_TABLE = [
  [{ char: 'a' }, { code: 'KeyA', key: 'a', shift: false }],
  [{ modifier: 'Shift', code: 'KeyA' }, { code: 'KeyA', key: 'A', shift: true }],
  [{ char: '7' }, { code: 'Digit7', key: '7' }],
  [{ char: '<' }, { key: '<' }],
  // WebDriver's Enter is the keypad's (Firefox), which the program takes alike.
  [{ code: 'Enter' }, { code: ['Enter', 'NumpadEnter'], key: 'Enter' }],
  [{ code: 'Escape' }, { code: 'Escape', key: 'Escape' }],
  [{ code: 'Backspace' }, { code: 'Backspace', key: 'Backspace' }],
  [{ code: 'ArrowLeft' }, { code: 'ArrowLeft', key: 'ArrowLeft' }],
  [{ code: 'F1' }, { code: 'F1', key: 'F1' }],
  [{ modifier: 'Alt', code: 'KeyH' }, { code: 'KeyH', alt: true, ctrl: false }],
  [{ modifier: 'Control', code: 'KeyC' }, { code: 'KeyC', ctrl: true, alt: false }],
];

export function engineSuite(engineName, { screenshots } = {}) {
  describe('the simulator page in ' + engineName, { concurrency: false }, () => {
    let engine;
    before(async () => { engine = await openEngine(engineName); });
    after(async () => { await engine?.close(); });

    test('a whole seeded day shows the native screens, saves the native bytes, hands on a ' +
         'copy of every hour and keeps its files over a reload', async () => {
      const { server, origin } = await startServer();
      const page = await openProgram(engine, origin + '/index.html?seed=' + SEED);
      await page.evaluate(() => {
        window.kvCopies = [];
        window.addEventListener('kalvanor-day', (e) => window.kvCopies.push(
          [e.detail.hour, e.detail.finished, e.detail.record.length]));
      });
      const native = runNative('simulator', DAY, { options: ['--seed=' + SEED] });
      assert.equal(native.exitCode, 0, native.stderr);
      // The Z of ZUG typed on the German layout, where it sits at the US layout's Y.
      const pictures = await typeAndCompare(page, DAY, native,
        { german: engineName === 'chromium' });
      assert.equal(pictures, 3, 'the introduction and both charts');

      const copies = await page.evaluate(() => window.kvCopies);
      const hours = Array.from({ length: 24 }, (_, i) => [i + 1, false, DAY_BYTES]);
      assert.deepEqual(copies, [...hours, [24, true, DAY_BYTES]], 'a copy every hour, then the result');
      const drive = await pageDrive(page);
      assert.deepEqual(Object.keys(drive).sort(), ['TAG.KV2', 'ZUG.KV2']);
      for (const name of ['TAG.KV2', 'ZUG.KV2']) {
        assert.ok(drive[name].equals(native.drive[name]), name + ' as the native build saves it');
      }
      const result = await page.evaluate(() => ({
        shown: !document.getElementById('results').hidden,
        figures: Module.kv.ended.figures.map((figure) => figure[0]),
      }));
      assert.deepEqual(result, { shown: true,
        figures: ['Kosten', 'Überdeckung', 'Unterdeckung', 'Summe'] });
      await noErrors(page);
      if (screenshots) await page.screenshot(path.join(screenshots, engineName + '-day.png'));

      await page.reload();
      await page.waitFor(() => Module.kv && Module.kv.waiting);
      const kept = await pageDrive(page);
      for (const name of ['TAG.KV2', 'ZUG.KV2']) {
        assert.ok(kept[name].equals(native.drive[name]), name + ' after a reload');
      }
      const state = await page.evaluate(() => ({
        resumeOffered: !document.getElementById('resume').hidden,
        kept: Array.from(document.querySelectorAll('#days tr'), (row) => row.cells[1].textContent),
      }));
      assert.deepEqual(state, { resumeOffered: false, kept: ['fertig'] }, 'a finished day is not resumed');
      await page.close();
      server.closeAll();
    });

    test('a day reloaded at hour 12 goes on from its copy to the day file of a run without ' +
         'the reload', async () => {
      const { server, origin } = await startServer();
      const morning = 'f m > > v 200 <Enter> ' + HOURS(12);
      const evening = '> v 150 <Enter> ' + HOURS(13) + '<Enter> ABEND <Enter>';
      const native = runNative('simulator', morning + evening, { options: ['--seed=' + SEED] });
      assert.equal(native.exitCode, 0, native.stderr);

      const page = await openProgram(engine, origin + '/index.html?seed=' + SEED);
      await typeScript(page, morning, { end: false });
      await page.waitFor(() => Module.kv.waiting && Module.kv.day && Module.kv.day.hour === 12);
      // No ?seed this time: the copy brings its own.
      await page.goto(origin + '/index.html?test=1&clock=virtual');
      await page.waitFor(() => !document.getElementById('resume').hidden);
      assert.deepEqual(await page.evaluate(() => [document.getElementById('resume-day').textContent,
        document.getElementById('new-day').textContent]), ['Weiterspielen (Stunde 12)', 'Neuer Tag']);
      await page.click('#resume-day');
      await page.waitFor(() => Module.kv.waiting && !Module.kv.replaying());
      assert.equal(await page.evaluate(() => Module.kv.day.hour), 12);
      await typeScript(page, evening);
      const drive = await pageDrive(page);
      assert.ok(drive['ABEND.KV2'], 'the day was saved');
      assert.ok(drive['ABEND.KV2'].equals(native.drive['ABEND.KV2']),
        'the same day file as the run without the reload');
      await noErrors(page);
      await page.close();
      server.closeAll();
    });

    test('the key table: each key reaches the page with its place, character and modifiers',
      async () => {
        const { server, origin } = await startServer();
        const page = await openProgram(engine, origin + '/index.html?seed=' + SEED);
        await typeScript(page, 'f m <Ctrl-C>');
        for (const [key, expected] of KEY_TABLE) {
          const typed = JSON.stringify(key);
          const before = await page.evaluate(() => Module.kv.keydowns.length);
          await page.press(key);
          await page.waitFor((n) => Module.kv.keydowns.length > n, before);
          const got = await page.evaluate((n) => Module.kv.keydowns[n], before);
          for (const [field, value] of Object.entries(expected)) {
            assert.ok([value].flat().includes(got[field]),
              typed + ': ' + field + ' in ' + JSON.stringify(got));
          }
        }
        await noErrors(page);
        await page.close();
        server.closeAll();
      });
  });
}
