// The web pages in Debian's Chromium: the programs typed as a person types them, compared with
// the native programs in the headless front end for the same seed and keys.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import {
  WEB_DIR, canvasPicture, launchBrowser, openProgram, pageDrive, runNative, startServer,
  tempDir, typeScript,
} from './harness.mjs';

const SEED = 7;
const DAY_BYTES = 7111;
const HOURS = (n) => 'w '.repeat(n);
// The monitor question, the introduction, a plan for GA, both charts, a save under a name in
// hour 1, automatic regulation for PS, the rest of the day and the final save.
const DAY = 'f m > > v 200 <Enter> k m g m w s <Enter> ZUG <Enter> < v A <Enter> ' + HOURS(24) +
  '<Enter> TAG <Enter>';

let server;
let origin;
let browser;

before(async () => {
  ({ server, origin } = await startServer());
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Types the script into the page and keeps what the page showed at each wait for a key: the
// text screen, or the canvas while graphics is shown.
async function typeAndWatch(page, script, options = {}) {
  const screens = [];
  await typeScript(page, script, {
    ...options,
    afterWait: async (p, n) => {
      const text = await p.evaluate((i) => Module.kv.snapshots[i], n - 1);
      screens.push(text === null ? { picture: await canvasPicture(p) } : { text });
    },
  });
  return screens;
}

function freeSpaceOption(page) {
  return page.evaluate(() => Module.kv.arguments.find((a) => a.startsWith('--free-space-c=')));
}

// The same screen at every wait for a key.
function assertSameScreens(pageScreens, nativeScreens, run = '') {
  const where = (i) => run + 'screen ' + (i + 1);
  assert.equal(pageScreens.length, nativeScreens.length, run + 'one screen at every key');
  let pictures = 0;
  pageScreens.forEach((screen, i) => {
    const native = nativeScreens[i];
    if (native.text !== undefined) {
      assert.equal(screen.text, native.text, where(i));
      return;
    }
    pictures += 1;
    assert.ok(screen.picture, where(i) + ' is graphics in both');
    assert.equal(screen.picture.width, native.picture.width, where(i) + ': width');
    assert.equal(screen.picture.height, native.picture.height, where(i) + ': height');
    const differing = screen.picture.rgb.filter((p, k) => p !== native.picture.rgb[k]).length;
    assert.equal(differing, 0, where(i) + ': pixels that differ');
  });
  return pictures;
}

describe('the simulator page', () => {
  test('a whole day shows the headless screens and saves the native bytes; it survives a ' +
       'reload and downloads as the same file', async () => {
    const context = await browser.createBrowserContext();
    const { page, errors } = await openProgram(context, origin + '/index.html?seed=' + SEED);
    const freeSpace = await freeSpaceOption(page);
    assert.match(freeSpace, /^--free-space-c=\d+$/);
    // The Z of ZUG typed on the German layout, where it sits at the US layout's Y.
    const screens = await typeAndWatch(page, DAY, { german: true });
    const native = runNative('simulator', DAY, { options: ['--seed=' + SEED, freeSpace] });
    assert.equal(native.exitCode, 0, native.stderr);
    assert.equal(assertSameScreens(screens, native.screens), 3, 'the title and both charts');

    const ended = await page.evaluate(() => Module.kv.ended);
    assert.equal(ended.exitCode, 0);
    assert.deepEqual(ended.figures.map(([label]) => label),
      ['Kosten', 'Überdeckung', 'Unterdeckung', 'Summe']);
    const [cost, surplus, shortfall, sum] = ended.figures.map(([, value]) => Number(value));
    assert.ok(cost > 0);
    assert.ok(Math.abs(cost + surplus + shortfall - sum) < 0.015, 'the sum of the three');
    assert.equal(await page.$eval('#results', (e) => e.hidden), false);

    const drive = await pageDrive(page);
    assert.deepEqual(Object.keys(drive), ['TAG.KV2', 'ZUG.KV2']);
    assert.deepEqual(Object.keys(native.drive), ['TAG.KV2', 'ZUG.KV2']);
    for (const name of ['TAG.KV2', 'ZUG.KV2']) {
      assert.equal(drive[name].length, DAY_BYTES, name);
      assert.ok(drive[name].equals(native.drive[name]), name + ' as the native build saves it');
    }

    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => Module.kv && Module.kv.firstScreenMs !== null);
    const kept = await pageDrive(page);
    assert.ok(kept['TAG.KV2'].equals(native.drive['TAG.KV2']), 'TAG.KV2 after a reload');
    assert.ok(kept['ZUG.KV2'].equals(native.drive['ZUG.KV2']), 'ZUG.KV2 after a reload');

    const downloads = tempDir('downloads');
    const client = await browser.target().createCDPSession();
    await client.send('Browser.setDownloadBehavior',
      { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
    const [button] = await page.$$('xpath/.//tr[td[text()="TAG.KV2"]]//button');
    await button.click();
    const downloaded = path.join(downloads, 'TAG.KV2');
    for (let i = 0; i < 100 && !fs.existsSync(downloaded); ++i) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    assert.ok(fs.readFileSync(downloaded).equals(native.drive['TAG.KV2']), 'the downloaded day');
    fs.rmSync(downloaded);
    await page.click('#download-all');
    const all = ['TAG.KV2', 'ZUG.KV2'].map((name) => path.join(downloads, name));
    for (let i = 0; i < 100 && !all.every((file) => fs.existsSync(file)); ++i) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    assert.deepEqual(fs.readdirSync(downloads).sort(), ['TAG.KV2', 'ZUG.KV2'], 'all days');
    for (const file of all) {
      assert.ok(fs.readFileSync(file).equals(native.drive[path.basename(file)]), file);
    }
    fs.rmSync(downloads, { recursive: true, force: true });
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('an uploaded day file is loaded as the native build loads it; other files are refused',
    async () => {
      const morning = runNative('simulator', 'f m ' + HOURS(7) + 's <Enter> MORGEN <Enter> <Ctrl-C>',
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

      const context = await browser.createBrowserContext();
      const { page, errors } = await openProgram(context, origin + '/index.html?seed=' + SEED);
      const input = await page.$('#upload');
      await input.uploadFile(...Object.keys(files).map((name) => path.join(dir, name)));
      await page.waitForFunction(() => document.getElementById('message').textContent !== '');
      assert.deepEqual(Object.keys(await pageDrive(page)), ['MORGEN.KV2']);
      const message = await page.$eval('#message', (e) => e.textContent);
      for (const refused of ['KURZ.KV2', 'ZULANGER.KV2', 'NOTIZ.TXT']) {
        assert.ok(message.includes(refused), refused + ' in: ' + message);
      }

      const load = 'f m l <Enter> MORGEN <Enter> w <Ctrl-C>';
      const freeSpace = await freeSpaceOption(page);
      const screens = await typeAndWatch(page, load);
      const native = runNative('simulator', load,
        { options: ['--seed=' + SEED, freeSpace], files: { 'MORGEN.KV2': morning } });
      assertSameScreens(screens, native.screens);
      assert.match(screens.at(-1).text, / 8 Uhr/, 'the loaded day goes on with hour 8');
      assert.deepEqual(errors, []);
      fs.rmSync(dir, { recursive: true, force: true });
      await context.close();
    });

  test('the speaker gives the native build\'s tones, bells and siren; the page starts silent; ' +
       'F11 and the buttons belong to the page', async () => {
    // Seed 2 has a breakdown, with its siren, in the first twelve hours.
    const script = 'f m ' + HOURS(12) + '<Ctrl-C>';
    const context = await browser.createBrowserContext();
    const { page, errors } = await openProgram(context, origin + '/index.html?seed=2');
    const muteButton = () => page.$eval('#mute', (e) => [e.textContent, e.ariaPressed]);
    assert.deepEqual(await muteButton(), ['Ton: aus', 'true'], 'silent before the first key');
    const fullscreen = () => page.evaluate(() => document.fullscreenElement?.id ?? null);
    await typeScript(page, script, {
      afterWait: async (p, n) => {
        if (n !== 3) return;
        assert.deepEqual(await muteButton(), ['Ton: an', 'false'], 'sound after the first keys');
        const waits = await p.evaluate(() => Module.kv.waits);
        await p.keyboard.press('F11');
        await p.waitForFunction(() => document.fullscreenElement !== null);
        assert.equal(await fullscreen(), 'screen-box');
        await p.keyboard.press('F11');
        await p.waitForFunction(() => document.fullscreenElement === null);
        await p.click('#mute');
        assert.deepEqual(await muteButton(), ['Ton: aus', 'true']);
        await p.click('#mute');
        assert.deepEqual(await muteButton(), ['Ton: an', 'false']);
        assert.equal(await p.evaluate(() => Module.kv.waits), waits, 'no key reached the program');
      },
    });
    const native = runNative('simulator', script, { options: ['--seed=2'], speakerLog: true });
    const lines = native.speaker.split('\n').filter((line) => line !== '');
    const tones = lines.filter((line) => !line.endsWith(' bell')).map((line) => Number(line.split(' ')[1]));
    const bells = lines.length - tones.length;
    assert.ok(tones.length > 1000, 'a siren among the tones: ' + tones.length);
    const played = await page.evaluate(() => ({ tones: Module.kv.tones, bells: Module.kv.bells }));
    assert.equal(played.bells, bells, 'bells');
    assert.equal(played.tones.length, tones.length, 'tones');
    assert.deepEqual(played.tones, tones);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the charts in every graphics mode show the native pixels', async () => {
    // CGA and MCGA 320 x 200, EGA 640 x 350 (colour and monochrome), Hercules 720 x 348.
    const script = 'f m w k m g m <Ctrl-C>';
    for (const adapter of ['cga', 'mcga', 'ega', 'egamono', 'herc']) {
      const context = await browser.createBrowserContext();
      const { page, errors } = await openProgram(context,
        origin + '/index.html?seed=3&adapter=' + adapter);
      const screens = await typeAndWatch(page, script);
      const native = runNative('simulator', script, { options: ['--seed=3', '--adapter=' + adapter] });
      assert.equal(native.exitCode, 0, native.stderr);
      assert.ok(assertSameScreens(screens, native.screens, adapter + ' ') >= 3, adapter);
      assert.deepEqual(errors, [], adapter);
      await context.close();
    }
  });

  test('the one-file page runs from file:// and shows the first screen', async () => {
    const context = await browser.createBrowserContext();
    const { page, errors } = await openProgram(context,
      'file://' + path.join(WEB_DIR, 'simulator_offline.html') + '?seed=' + SEED);
    await page.waitForFunction(() => Module.kv.waiting);
    const native = runNative('simulator', '', { options: ['--seed=' + SEED] });
    assert.equal(await page.evaluate(() => Module.kv.snapshots[0]), native.screens[0].text);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the printer set-up page', () => {
  test('writes the native build\'s drucker.kfg, and the simulator prints with it', async () => {
    const setup = '<Enter> 2 4 <Enter> <Ctrl-X>';
    const context = await browser.createBrowserContext();
    const { page, errors } = await openProgram(context, origin + '/printer_setup.html');
    const freeSpace = await freeSpaceOption(page);
    const screens = await typeAndWatch(page, setup);
    const native = runNative('printer_setup', setup, { options: freeSpace ? [freeSpace] : [] });
    assert.equal(native.exitCode, 0, native.stderr);
    assertSameScreens(screens, native.screens);
    const drive = await pageDrive(page);
    assert.deepEqual(Object.keys(drive), ['DRUCKER.KFG']);
    assert.ok(drive['DRUCKER.KFG'].equals(native.drive['DRUCKER.KFG']));
    assert.equal(await page.evaluate(() => Module.kv.ended.exitCode), 0);

    // The simulator of the same site reads it from drive C: and prints the demand chart.
    const simulator = await openProgram(context, origin + '/index.html?seed=' + SEED);
    await typeScript(simulator.page, 'f m ' + HOURS(12) + 'g <Alt-H> m <Ctrl-C>');
    const printed = await simulator.page.evaluate(() => ({
      count: Module.kv.printouts, needles: Module.kv.printoutNeedles,
      shown: !document.getElementById('printout').hidden,
    }));
    // A 24-needle printer, but the graphics code kept from the defaults (ESC L) prints 8 dots
    // a column.
    assert.deepEqual(printed, { count: 1, needles: 9, shown: true });
    const black = await simulator.page.$eval('#printout-picture', (img) => {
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
    assert.deepEqual([...errors, ...simulator.errors], []);
    await context.close();
  });
});
