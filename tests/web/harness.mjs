// What the page tests share: a web server for build/web on the loopback address, the three
// browser engines (Debian's Chromium and Firefox ESR through puppeteer-core, WebKitGTK through
// its WebDriver and selenium-webdriver) behind one small interface, keys typed into the page as a
// person types them (one key at each wait for a key, the way the headless front end types a
// script), the native programs in the headless front end for the same keys, and a reader for
// the PNG screens they write.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
export const WEB_DIR = path.resolve(process.env.KV_WEB_DIR || path.join(ROOT, 'build', 'web'));
export const NATIVE_DIR = path.resolve(
  process.env.KV_NATIVE_DIR || path.join(ROOT, 'build', 'release'));

// Every limit on a wait, a launch or a native run is its time on an idle machine times
// KV_WEB_TIME_SCALE, so that a machine of two cores busy with the sanitizer build's tests still
// gets there. A condition waited for costs only its own time; a limit is reached only when
// something is wrong.
const TIME_SCALE = Number(process.env.KV_WEB_TIME_SCALE) || 10;
export const limit = (idleMs) => idleMs * TIME_SCALE;
// The limit of one step: a page loaded, a screen drawn, a key answered.
export const STEP_MS = limit(30000);

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Settles as the promise does, or fails once ms have passed, naming what did not come: an
// engine that stops answering fails its test instead of holding the run until the CI's limit.
export function bounded(promise, ms, what) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(what + ': no answer within ' +
      Math.round(ms / 1000) + ' s')), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// Runs start() again when it fails, three attempts in all: a launch or a new page may not come
// in time on a loaded machine. undo(error) clears what a failed attempt left.
async function retried(what, start, undo = async () => {}) {
  for (let attempt = 1; ; ++attempt) {
    try {
      return await start();
    } catch (error) {
      await undo(error);
      if (attempt === 3) throw new Error(what + ': 3 attempts failed, the last: ' + error.message);
      console.error('# ' + what + ': attempt ' + attempt + ' of 3 failed, again: ' + error.message);
    }
  }
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };

// Every server is an origin of its own, with storage of its own.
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
  // closeAll: also the connections a browser keeps open.
  server.closeAll = () => {
    server.close();
    server.closeAllConnections();
  };
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ server, origin: 'http://127.0.0.1:' + server.address().port });
    });
  });
}

function findProgram(names, env) {
  if (process.env[env]) return process.env[env];
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

export const findChromium = () => findProgram(['chromium', 'chromium-browser'], 'KV_CHROMIUM');
const findFirefox = () => findProgram(['firefox-esr', 'firefox'], 'KV_FIREFOX');
const MINI_BROWSER = ['/usr/lib/x86_64-linux-gnu', '/usr/lib/aarch64-linux-gnu', '/usr/lib']
  .map((dir) => path.join(dir, 'webkit2gtk-4.1', 'MiniBrowser')).find((f) => fs.existsSync(f));
const SELENIUM = fs.existsSync(path.join(path.dirname(new URL(import.meta.url).pathname),
  'node_modules', 'selenium-webdriver'));
const findWebKit = () => (SELENIUM && findProgram(['WebKitWebDriver'], 'KV_WEBKIT_DRIVER') &&
  MINI_BROWSER && findProgram(['Xvfb'], 'KV_XVFB')) ? 'WebKitWebDriver' : null;

// The engines this machine has.
export const ENGINES = {
  chromium: findChromium() !== null,
  firefox: findFirefox() !== null,
  webkit: findWebKit() !== null,
};

// The limit of a browser's start or a new session: on an idle machine of two cores Firefox ESR
// takes about 2 s, the others less than half a second.
const LAUNCH_MS = limit(6000);
// Puppeteer's limits of a launch and of each call of the protocol; withLimits(page) sets those
// of the waits and loads of a page.
export const PUPPETEER_LIMITS = { timeout: LAUNCH_MS, protocolTimeout: STEP_MS };
export function withLimits(page) {
  page.setDefaultTimeout(STEP_MS);
  page.setDefaultNavigationTimeout(STEP_MS);
  return page;
}

export function launchBrowser() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--window-size=1280,800'];
  // Chromium refuses to start as root with its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return retried('starting Chromium', () => puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    defaultViewport: { width: 1280, height: 800 },
    ...PUPPETEER_LIMITS,
  }));
}

// Ends a browser of puppeteer's: Firefox over WebDriver BiDi may not answer its close.
export async function closeBrowser(browser) {
  await bounded(browser.close(), limit(300), 'closing the browser').catch(() => {});
  browser.process()?.kill('SIGKILL');
}

export function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'kv-web-' + name + '-'));
}

function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// A page in one of the engines, as the tests use it: script run in the page, waiting for a
// condition in the page, keys, clicks and screenshots.
export class PuppeteerPage {
  constructor(page) { this.page = page; this.errors = []; }
  evaluate(fn, ...args) { return this.page.evaluate(fn, ...args); }
  waitFor(fn, arg, timeout = STEP_MS) {
    return this.page.waitForFunction(fn, { timeout, polling: 5 }, arg);
  }
  async press(key) {
    if (key.char !== undefined) {
      await this.page.keyboard.press(key.char);
    } else if (key.modifier) {
      await this.page.keyboard.down(key.modifier);
      await this.page.keyboard.press(key.code);
      await this.page.keyboard.up(key.modifier);
    } else {
      await this.page.keyboard.press(key.code);
    }
  }
  click(selector) { return this.page.click(selector); }
  screenshot(file) { return this.page.screenshot({ path: file }); }
  async reload() { await this.page.reload({ waitUntil: 'load' }); }
  async goto(url) { await this.page.goto(url, { waitUntil: 'load' }); }
}

// Puppeteer's names of keys, as WebDriver's key codes.
const WEBDRIVER_KEYS = { Enter: '\uE007', Escape: '\uE00C', Backspace: '\uE003',
  Tab: '\uE004', Space: ' ', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015', F1: '\uE031', Control: '\uE009', Alt: '\uE00A', Shift: '\uE008' };

// Every command to WebKitWebDriver within a limit: the driver does not answer a command, nor a
// new session, whose browser has gone.
class WebDriverPage {
  constructor(driver) { this.driver = driver; this.errors = []; }
  command(what, run, ms = STEP_MS) { return bounded(run(), ms, 'WebKitGTK, ' + what); }
  evaluate(fn, ...args) { return this.script(STEP_MS, fn, ...args); }
  script(ms, fn, ...args) {
    return this.command('a script in the page', () => this.driver.executeScript(
      'return (' + fn.toString() + ').apply(null, arguments);', ...args), ms);
  }
  async waitFor(fn, arg, timeout = STEP_MS) {
    const end = Date.now() + timeout;
    for (;;) {
      if (await this.script(Math.max(end - Date.now(), limit(1000)), fn, arg)) return;
      if (Date.now() > end) throw new Error('timed out waiting for ' + fn.toString());
      await sleep(5);
    }
  }
  press(key) {
    const actions = this.driver.actions();
    if (key.char !== undefined) {
      return this.command('a key', () => actions.sendKeys(key.char).perform());
    }
    if (key.modifier) {
      const letter = key.code.replace(/^Key/, '').toLowerCase();
      return this.command('a key', () => actions.keyDown(WEBDRIVER_KEYS[key.modifier])
        .sendKeys(letter).keyUp(WEBDRIVER_KEYS[key.modifier]).perform());
    }
    const code = /^F(\d+)$/.exec(key.code);
    const name = code ? String.fromCharCode(0xE031 + Number(code[1]) - 1)
      : WEBDRIVER_KEYS[key.code];
    return this.command('a key', () => actions.sendKeys(name).perform());
  }
  async click(selector) {
    const { By } = await import('selenium-webdriver');
    await this.command('a click',
      async () => (await this.driver.findElement(By.css(selector))).click());
  }
  async screenshot(file) {
    const picture = await this.command('a screenshot', () => this.driver.takeScreenshot());
    fs.writeFileSync(file, Buffer.from(picture, 'base64'));
  }
  reload() { return this.command('a reload', () => this.driver.navigate().refresh()); }
  goto(url) { return this.command('loading ' + url, () => this.driver.get(url)); }
}

// An engine with fresh pages: openEngine('chromium' | 'firefox' | 'webkit'); miniBrowser: the
// program WebKitGTK's driver starts instead of the machine's MiniBrowser.
export async function openEngine(name, { miniBrowser = MINI_BROWSER } = {}) {
  if (name === 'chromium' || name === 'firefox') {
    const browser = name === 'chromium' ? await launchBrowser()
      : await retried('starting Firefox', () => puppeteer.launch({
        browser: 'firefox', executablePath: findFirefox(), headless: true,
        defaultViewport: { width: 1280, height: 800 }, ...PUPPETEER_LIMITS,
      }));
    return {
      name,
      browser,
      // A new page waits a fixed 30 s for its target: on a loaded machine it is tried again,
      // in a fresh context.
      async newPage() {
        let context;
        const page = withLimits(await retried('a new page in ' + name, async () => {
          context = name === 'chromium' ? await browser.createBrowserContext()
            : browser.defaultBrowserContext();
          return context.newPage();
        }, async () => { if (name === 'chromium') await context?.close().catch(() => {}); }));
        const wrapped = new PuppeteerPage(page);
        page.on('pageerror', (error) => wrapped.errors.push(error.message));
        wrapped.close = () => (name === 'chromium' ? context.close() : page.close());
        return wrapped;
      },
      close: () => closeBrowser(browser),
    };
  }
  return openWebKit(miniBrowser);
}

// The processes of this machine by their parent: { parent pid: [pid, ...] }.
function processChildren() {
  const children = new Map();
  for (const entry of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    let stat;
    try {
      stat = fs.readFileSync(path.join('/proc', entry, 'stat'), 'utf8');
    } catch {
      continue;  // ended meanwhile
    }
    const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    children.set(parent, [...(children.get(parent) || []), Number(entry)]);
  }
  return children;
}

// The process and everything it started, ended at once: WebKitWebDriver with its MiniBrowser
// and the browser's web processes.
function endProcessTree(pid) {
  const children = processChildren();
  const tree = [];
  for (const queue = [pid]; queue.length > 0;) {
    const next = queue.shift();
    tree.push(next);
    queue.push(...(children.get(next) || []));
  }
  for (const member of tree) {
    try {
      process.kill(member, 'SIGKILL');
    } catch {
      // ended meanwhile
    }
  }
}

// The last lines a log file holds, without the harmless warnings about D-Bus and ALSA.
function lastWords(file) {
  const lines = fs.existsSync(file) ? fs.readFileSync(file, 'utf8').split('\n') : [];
  return lines.filter((line) => line.trim() !== '' && !/D-Bus|dbus|ALSA/.test(line))
    .slice(-5).join(' | ');
}

// Xvfb on a free display, which it names on a pipe. Without -noreset it starts afresh when its
// last client leaves, as each MiniBrowser does at the end of its session, and refuses the
// connections of those moments: on a loaded machine the next MiniBrowser then cannot open the
// display and ends.
async function startXvfb() {
  const xvfb = spawn(findProgram(['Xvfb'], 'KV_XVFB'), ['-displayfd', '3', '-screen', '0',
    '1280x900x24', '-nolisten', 'tcp', '-noreset'],
  { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  try {
    const display = await bounded(new Promise((resolve, reject) => {
      let named = '';
      xvfb.stdio[3].on('data', (chunk) => {
        named += chunk;
        if (named.includes('\n')) resolve(':' + named.trim());
      });
      xvfb.on('exit', () => reject(new Error('Xvfb ended before it named its display')));
    }), LAUNCH_MS, 'starting Xvfb');
    return { display, end: () => xvfb.kill('SIGKILL') };
  } catch (error) {
    xvfb.kill('SIGKILL');
    throw error;
  }
}

// WebKitWebDriver on a free port of the loopback address, once it answers; its output and its
// browser's go to the log. env: what it hands on to its browser.
async function startWebKitDriver(env, log) {
  const port = await freePort();
  const out = fs.openSync(log, 'a');
  const child = spawn(findProgram(['WebKitWebDriver'], 'KV_WEBKIT_DRIVER'),
    ['--port=' + port, '--host=127.0.0.1'],
    { stdio: ['ignore', out, out], env: { ...process.env, ...env } });
  fs.closeSync(out);
  const url = 'http://127.0.0.1:' + port;
  const end = () => endProcessTree(child.pid);
  for (const until = Date.now() + LAUNCH_MS; ;) {
    try {
      if ((await bounded(fetch(url + '/status'), LAUNCH_MS, 'WebKitWebDriver\'s status')).ok) {
        return { url, end };
      }
    } catch {
      // not listening yet
    }
    if (child.exitCode !== null || Date.now() > until) {
      end();
      throw new Error('WebKitWebDriver did not answer on ' + url + ' within ' +
        Math.round(LAUNCH_MS / 1000) + ' s: ' + lastWords(log));
    }
    await sleep(50);
  }
}

// The browser that WebKitWebDriver starts, through a shell that leaves the browser's exit
// status in the file $KV_BROWSER_ENDED: the driver never reports a browser that ended before it
// connected.
const BROWSER_SHELL = '#!/bin/sh\n"$KV_BROWSER" "$@"\necho "$?" >"$KV_BROWSER_ENDED"\n';

// Fails once the file says that the browser has ended; stop() ends the watch.
function watchBrowser(endedFile) {
  let timer;
  const ended = new Promise((resolve, reject) => {
    timer = setInterval(() => {
      if (!fs.existsSync(endedFile)) return;
      reject(new Error('MiniBrowser ended (exit status ' +
        fs.readFileSync(endedFile, 'utf8').trim() + ') before it connected'));
    }, 50);
  });
  return { ended, stop: () => clearInterval(timer) };
}

// WebKitGTK: WebKitWebDriver drives MiniBrowser on a display of its own. When MiniBrowser ends
// before it has connected, the driver waits for it without end: so each page has a driver of its
// own, its session comes within a limit or is tried again with a new driver, and when a page's
// three attempts fail, the engine's later pages fail at once.
async function openWebKit(miniBrowser) {
  const { Builder } = await import('selenium-webdriver');
  const logs = tempDir('webkit');
  const shell = path.join(logs, 'browser.sh');
  fs.writeFileSync(shell, BROWSER_SHELL, { mode: 0o755 });
  const xvfb = await startXvfb();
  const open = new Set();
  let sessions = 0;
  let gaveUp = null;
  const session = async (name) => {
    const log = name + '.log';
    const driver = await startWebKitDriver({ DISPLAY: xvfb.display, KV_BROWSER: miniBrowser,
      KV_BROWSER_ENDED: name + '.ended' }, log);
    try {
      const started = new Builder().usingServer(driver.url).withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: shell, args: ['--automation'] },
      }).build();
      const browser = watchBrowser(name + '.ended');
      const page = new WebDriverPage(await bounded(Promise.race([started, browser.ended]),
        LAUNCH_MS, 'WebKitGTK, a new session (MiniBrowser started and connected)')
        .finally(browser.stop));
      await page.command('its limits', () => page.driver.manage().setTimeouts(
        { script: STEP_MS, pageLoad: STEP_MS, implicit: 0 }));
      await page.command('its window', () => page.driver.manage().window()
        .setRect({ width: 1280, height: 800 }));
      page.close = async () => {
        open.delete(page);
        await page.command('its end', () => page.driver.quit(), LAUNCH_MS).catch(() => {});
        driver.end();
      };
      return page;
    } catch (error) {
      driver.end();
      throw error;
    }
  };
  return {
    name: 'webkit',
    async newPage() {
      if (gaveUp) throw gaveUp;
      for (let attempt = 1; ; ++attempt) {
        sessions += 1;
        const name = path.join(logs, 'session-' + sessions);
        try {
          const page = await session(name);
          open.add(page);
          return page;
        } catch (error) {
          const words = lastWords(name + '.log');
          const message = 'WebKitGTK, attempt ' + attempt + ' of 3: ' + error.message +
            (words ? ' (the driver and its browser said: ' + words + ')' : '');
          if (attempt === 3) {
            gaveUp = new Error(message + '; WebKitGTK is given up for the pages that follow');
            throw gaveUp;
          }
          console.error('# ' + message + '; again with a new driver');
        }
      }
    },
    async close() {
      for (const page of [...open]) await page.close();
      xvfb.end();
      fs.rmSync(logs, { recursive: true, force: true });
    },
  };
}

// --- keys -------------------------------------------------------------------------------------

// The browser's key for one word of the headless key notation; a word of plain characters
// types each character.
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

// A real keydown of the German layout in Chromium: the place of the US Y, the character Z.
async function pressGerman(page, key) {
  const client = await page.page.createCDPSession();
  const upper = key.char !== key.char.toLowerCase();
  const common = { code: GERMAN_PLACES[key.char.toLowerCase()], key: key.char,
    modifiers: upper ? 8 : 0, windowsVirtualKeyCode: key.char.toUpperCase().charCodeAt(0) };
  await client.send('Input.dispatchKeyEvent', { type: 'keyDown', text: key.char, ...common });
  await client.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  await client.detach();
}

// Waits until the program waits for a key for the count-th time, or has ended.
function programWaits(page, count) {
  return page.waitFor(
    (n) => Module.kv && (Module.kv.ended !== null || (Module.kv.waiting && Module.kv.waits >= n)),
    count);
}

// Types the script into the page, each key at the program's next wait for a key, and waits
// for the program to end (unless told not to). afterWait(page, waitNumber) runs at each wait
// before its key. The waits are counted from the page's count when typing starts.
export async function typeScript(page, script, { german = false, afterWait, end = true } = {}) {
  const keys = browserKeys(script);
  const first = await page.evaluate(() => Module.kv.waiting ? Module.kv.waits : Module.kv.waits + 1);
  for (let i = 0; i < keys.length; ++i) {
    await programWaits(page, first + i);
    if (await page.evaluate(() => Module.kv.ended !== null)) {
      throw new Error('the program ended before key ' + (i + 1) + ' of ' + keys.length);
    }
    if (afterWait) await afterWait(page, first + i);
    if (german && keys[i].char !== undefined && GERMAN_PLACES[keys[i].char.toLowerCase()]) {
      await pressGerman(page, keys[i]);
    } else {
      await page.press(keys[i]);
    }
  }
  if (end) await page.waitFor(() => Module.kv.ended !== null);
}

// Opens the page in test mode (and on the virtual clock unless realTime) and waits for its
// first screen.
export async function openProgram(engine, url, { realTime = false, page } = {}) {
  const opened = page || await engine.newPage();
  const full = url + (url.includes('?') ? '&' : '?') + 'test=1' + (realTime ? '' : '&clock=virtual');
  await opened.goto(full);
  await opened.waitFor(() => Module.kv && Module.kv.firstScreenMs !== null);
  return opened;
}

// The files of drive C: in the page, as { name: Buffer }.
export async function pageDrive(page) {
  const files = await page.evaluate(() => Object.fromEntries(Module.kv.driveFiles().map(
    (name) => [name, btoa(String.fromCharCode.apply(null, FS.readFile('/C/' + name)))])));
  return Object.fromEntries(Object.entries(files).map(([n, b]) => [n, Buffer.from(b, 'base64')]));
}

// --- the native programs ----------------------------------------------------------------------

// Runs a native program in the headless front end with the keys; drive C: starts with the
// given files. Returns its exit code, its screens (text or PNG, in order), drive C: and, when
// asked for, its speaker log. A run is made once: the engines' suites of a test file ask for
// the same days, and a day of the sanitizer build takes seconds (its best plan at the end).
const nativeRuns = new Map();
export function runNative(program, script, { options = [], files = {}, speakerLog = false } = {}) {
  const key = JSON.stringify([program, script, options, speakerLog,
    Object.entries(files).map(([name, bytes]) => [name, Buffer.from(bytes).toString('base64')])]);
  if (!nativeRuns.has(key)) {
    nativeRuns.set(key,
      Object.freeze(runNativeOnce(program, script, { options, files, speakerLog })));
  }
  return nativeRuns.get(key);
}

function runNativeOnce(program, script, { options, files, speakerLog }) {
  const dir = tempDir('native');
  const drive = path.join(dir, 'c');
  fs.mkdirSync(drive);
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(drive, name), bytes);
  fs.writeFileSync(path.join(dir, 'keys.txt'), script + '\n');
  const result = spawnSync(path.join(NATIVE_DIR, program), ['--frontend=headless',
    '--keys=' + path.join(dir, 'keys.txt'), '--screens=' + path.join(dir, 'screens'),
    '--drive-c=' + drive, '--printer=' + path.join(dir, 'LPT1.PRN'),
    ...(speakerLog ? ['--speaker-log=' + path.join(dir, 'speaker.log')] : []), ...options],
  { encoding: 'utf8', timeout: STEP_MS });
  if (result.error) {
    fs.rmSync(dir, { recursive: true, force: true });
    throw new Error('the native ' + program + ' (' + script + '): ' + result.error.message);
  }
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

// How many pixels of the page's canvas differ from a picture of readPng's; -1 for another size.
// The page compares them itself.
export function differingPixels(page, picture) {
  const words = Buffer.from(Uint32Array.from(picture.rgb).buffer).toString('base64');
  return page.evaluate((w, h, b) => Module.kv.differingPixels(w, h, b), picture.width,
    picture.height, words);
}
