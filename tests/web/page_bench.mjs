// Figures of the web pages in Debian's Chromium: the sizes of the files, the time from opening
// a page to its first screen, and the processor time the page takes while the program waits
// for a key. Run after scripts/build-web.sh: node tests/web/page_bench.mjs
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { WEB_DIR, launchBrowser, openProgram, startServer } from './harness.mjs';

const LOADS = 5;
const WAIT_MS = 3000;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

for (const name of fs.readdirSync(WEB_DIR).sort()) {
  const bytes = fs.readFileSync(path.join(WEB_DIR, name));
  console.log(`${name.padEnd(28)} ${String(bytes.length).padStart(9)} bytes, ` +
    `${String(zlib.gzipSync(bytes, { level: 9 }).length).padStart(8)} gzipped`);
}

const { server, origin } = await startServer();
const browser = await launchBrowser();
const pages = {
  'index.html over http': origin + '/index.html?seed=1',
  'simulator_offline.html from file://':
    'file://' + path.join(WEB_DIR, 'simulator_offline.html') + '?seed=1',
};
for (const [label, url] of Object.entries(pages)) {
  const times = [];
  for (let i = 0; i < LOADS; ++i) {
    const context = await browser.createBrowserContext();
    const { page } = await openProgram(context, url);
    // performance.now() counts from the start of the navigation.
    times.push(await page.evaluate(() => Module.kv.startedAt + Module.kv.firstScreenMs));
    await context.close();
  }
  console.log(`first screen, ${label}: median ${median(times).toFixed(0)} ms of ${LOADS} ` +
    `(${times.map((t) => t.toFixed(0)).join(', ')})`);
}

// At the monitor question and at the main screen the program waits for a key; the page wakes
// only for the blinking of the cursor or of a cell.
const context = await browser.createBrowserContext();
const { page } = await openProgram(context, origin + '/index.html?seed=1');
const client = await page.createCDPSession();
await client.send('Performance.enable');
const busy = async () => (await client.send('Performance.getMetrics')).metrics
  .find((m) => m.name === 'TaskDuration').value;
for (const [label, keys] of [['the monitor question', []], ['the main screen', ['f', 'm']]]) {
  for (const key of keys) {
    const waits = await page.evaluate(() => Module.kv.waits);
    await page.keyboard.press(key);
    await page.waitForFunction((n) => Module.kv.waiting && Module.kv.waits > n, {}, waits);
  }
  await page.waitForFunction(() => Module.kv.waiting);
  const before = await busy();
  await new Promise((resolve) => setTimeout(resolve, WAIT_MS));
  const used = (await busy()) - before;
  console.log(`processor time of the page waiting for a key at ${label}: ` +
    `${(used * 1000).toFixed(1)} ms in ${WAIT_MS} ms`);
}
await context.close();
await browser.close();
server.close();
