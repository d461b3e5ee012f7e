// What the page tests share: a web server for build/web on the loopback address, Debian's
// Chromium driven by puppeteer-core, keys typed into the page as a person types them (one key
// at each wait for a key, the way the headless front end types a script), the native programs
// in the headless front end for the same keys, and a reader for the PNG screens they write.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
export const WEB_DIR = path.resolve(process.env.KV_WEB_DIR || path.join(ROOT, 'build', 'web'));
export const NATIVE_DIR = path.resolve(
  process.env.KV_NATIVE_DIR || path.join(ROOT, 'build', 'release'));

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

export function startServer() {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).slice(1);
    const file = path.join(WEB_DIR, name === '' ? 'index.html' : name);
    if (!file.startsWith(WEB_DIR + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, origin: 'http://127.0.0.1:' + server.address().port });
    });
  });
}

// Chromium from KV_CHROMIUM or from PATH.
export function findChromium() {
  if (process.env.KV_CHROMIUM) return process.env.KV_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

export function launchBrowser() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--window-size=1280,800'];
  // Chromium refuses to start as root with its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    defaultViewport: { width: 1280, height: 800 },
  });
}

export function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'kv-web-' + name + '-'));
}

// --- keys -------------------------------------------------------------------------------------

// The browser's key for one word of the headless key notation; a word of plain characters
// types each character. A character may be typed on the German layout instead ({ german }).
const NAMED = {
  enter: ['Enter'], esc: ['Escape'], backspace: ['Backspace'], tab: ['Tab'], space: ['Space'],
  left: ['ArrowLeft'], right: ['ArrowRight'], up: ['ArrowUp'], down: ['ArrowDown'],
};

export function browserKeys(script) {
  const keys = [];
  for (const word of script.split(/\s+/).filter((w) => w !== '')) {
    const named = /^<(.+)>$/.exec(word);
    if (!named || word === '<' || word === '>') {
      for (const ch of word) keys.push({ char: ch });
      continue;
    }
    const name = named[1].toLowerCase();
    const chord = /^(ctrl|alt)-([a-z])$/.exec(name);
    if (chord) {
      keys.push({ modifier: chord[1] === 'ctrl' ? 'Control' : 'Alt',
        code: 'Key' + chord[2].toUpperCase() });
    } else if (/^f([1-9]|10)$/.test(name)) {
      keys.push({ code: name.toUpperCase() });
    } else if (NAMED[name]) {
      keys.push({ code: NAMED[name][0] });
    } else {
      throw new Error('no browser key for ' + word);
    }
  }
  return keys;
}

// The German layout's places of the letters that differ from the US layout.
const GERMAN_PLACES = { z: 'KeyY', y: 'KeyZ' };

async function pressKey(page, key, german) {
  if (key.char !== undefined && german && GERMAN_PLACES[key.char.toLowerCase()]) {
    // A real keydown of the German layout: the place of the US Y, the character Z.
    const client = await page.createCDPSession();
    const upper = key.char !== key.char.toLowerCase();
    const common = { code: GERMAN_PLACES[key.char.toLowerCase()], key: key.char,
      modifiers: upper ? 8 : 0, windowsVirtualKeyCode: key.char.toUpperCase().charCodeAt(0) };
    await client.send('Input.dispatchKeyEvent', { type: 'keyDown', text: key.char, ...common });
    await client.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
    await client.detach();
  } else if (key.char !== undefined) {
    await page.keyboard.press(key.char);
  } else if (key.modifier) {
    await page.keyboard.down(key.modifier);
    await page.keyboard.press(key.code);
    await page.keyboard.up(key.modifier);
  } else {
    await page.keyboard.press(key.code);
  }
}

// Waits until the program waits for a key for the count-th time, or has ended.
async function programWaits(page, count) {
  await page.waitForFunction(
    (n) => Module.kv && (Module.kv.ended !== null || (Module.kv.waiting && Module.kv.waits >= n)),
    { timeout: 30000, polling: 5 }, count);
}

// Types the script into the page, each key at the program's next wait for a key, and waits
// for the program to end. afterWait(page, waitNumber) runs at each wait before its key.
export async function typeScript(page, script, { german = false, afterWait } = {}) {
  const keys = browserKeys(script);
  for (let i = 0; i < keys.length; ++i) {
    await programWaits(page, i + 1);
    if (await page.evaluate(() => Module.kv.ended !== null)) {
      throw new Error('the program ended before key ' + (i + 1) + ' of ' + keys.length);
    }
    if (afterWait) await afterWait(page, i + 1);
    await pressKey(page, keys[i], german);
  }
  await page.waitForFunction(() => Module.kv.ended !== null, { timeout: 30000 });
}

export async function openProgram(context, url) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => Module.kv && Module.kv.firstScreenMs !== null,
    { timeout: 30000 });
  return { page, errors };
}

// The files of drive C: in the page, as { name: Buffer }.
export async function pageDrive(page) {
  const files = await page.evaluate(() => Object.fromEntries(Module.kv.driveFiles().map(
    (name) => [name, Array.from(FS.readFile('/C/' + name))])));
  return Object.fromEntries(Object.entries(files).map(([n, b]) => [n, Buffer.from(b)]));
}

// --- the native programs ----------------------------------------------------------------------

// Runs a native program in the headless front end with the keys; drive C: starts with the
// given files. Returns its exit code, its screens (text or PNG, in order), drive C: and, when
// asked for, its speaker log.
export function runNative(program, script, { options = [], files = {}, speakerLog = false } = {}) {
  const dir = tempDir('native');
  const drive = path.join(dir, 'c');
  fs.mkdirSync(drive);
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(drive, name), bytes);
  fs.writeFileSync(path.join(dir, 'keys.txt'), script + '\n');
  const result = spawnSync(path.join(NATIVE_DIR, program), ['--frontend=headless',
    '--keys=' + path.join(dir, 'keys.txt'), '--screens=' + path.join(dir, 'screens'),
    '--drive-c=' + drive, '--printer=' + path.join(dir, 'LPT1.PRN'),
    ...(speakerLog ? ['--speaker-log=' + path.join(dir, 'speaker.log')] : []), ...options],
  { encoding: 'utf8', timeout: 60000 });
  const screens = fs.readdirSync(path.join(dir, 'screens'))
    .filter((name) => /\.(txt|png)$/.test(name)).sort()
    .map((name) => {
      const file = path.join(dir, 'screens', name);
      return name.endsWith('.txt') ? { text: fs.readFileSync(file, 'utf8') }
        : { picture: readPng(fs.readFileSync(file)) };
    });
  const driveFiles = Object.fromEntries(fs.readdirSync(drive).sort()
    .map((name) => [name, fs.readFileSync(path.join(drive, name))]));
  const speaker = speakerLog ? fs.readFileSync(path.join(dir, 'speaker.log'), 'utf8') : '';
  fs.rmSync(dir, { recursive: true, force: true });
  return { exitCode: result.status, stderr: result.stderr, screens, drive: driveFiles, speaker };
}

// An 8-bit RGB or RGBA PNG, or one with a palette of 1, 2, 4 or 8 bits a pixel, without
// interlacing, as { width, height, rgb: [0xRRGGBB ...] }.
export function readPng(bytes) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  let depth = 8;
  let palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      const rgb = depth === 8 && (body[9] === 2 || body[9] === 6);
      const indexed = body[9] === 3 && [1, 2, 4, 8].includes(depth);
      if ((!rgb && !indexed) || body[12] !== 0) {
        throw new Error('a PNG of a kind this reader does not know');
      }
      channels = indexed ? 1 : body[9] === 2 ? 3 : 4;
    } else if (type === 'PLTE') {
      palette = [];
      for (let i = 0; i + 2 < length; i += 3) {
        palette.push((body[i] << 16) | (body[i + 1] << 8) | body[i + 2]);
      }
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  // The filters look at the byte of the pixel to the left, or the byte before below 8 bits.
  const step = Math.max(1, (channels * depth) >> 3);
  const stride = Math.ceil((width * channels * depth) / 8);
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= step ? rows[y * stride + x - step] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = x >= step && y > 0 ? rows[(y - 1) * stride + x - step] : 0;
      const paeth = () => {
        const p = left + up - upLeft;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        return a <= b && a <= c ? left : b <= c ? up : upLeft;
      };
      const predictor = [0, left, up, (left + up) >> 1, filter === 4 ? paeth() : 0][filter];
      rows[y * stride + x] = (value + predictor) & 0xFF;
    }
  }
  const rgb = [];
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (palette) {
        const bit = x * depth;
        const byte = rows[y * stride + (bit >> 3)];
        rgb.push(palette[(byte >> (8 - depth - (bit & 7))) & ((1 << depth) - 1)]);
      } else {
        const p = y * stride + x * channels;
        rgb.push((rows[p] << 16) | (rows[p + 1] << 8) | rows[p + 2]);
      }
    }
  }
  return { width, height, rgb };
}

// The page's canvas as { width, height, rgb } like readPng's.
export async function canvasPicture(page) {
  const { width, height, rgba } = await page.evaluate(() => Module.kv.screenPixels());
  const rgb = [];
  for (let i = 0; i < rgba.length; i += 4) rgb.push((rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]);
  return { width, height, rgb };
}
