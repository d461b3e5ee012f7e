// Figures of the web pages in Debian's Chromium: the sizes of the files, the time from opening
// a page to its first screen, the processor time the page takes while the program waits for a
// key, and the page's JavaScript heap over one day and over five days played in one tab (the
// pupil's page, without the tests' instruments, on the virtual clock).
// Run after scripts/build-web.sh: node tests/web/page_bench.mjs
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { WEB_DIR, openEngine, startServer, typeScript } from './harness.mjs';

const LOADS = 5;
const WAIT_MS = 3000;
const DAYS = 5;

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
const engine = await openEngine('chromium');
const firstScreen = (page) => page.waitFor(() => Module.kv && Module.kv.firstScreenMs !== null);
const pages = {
  'index.html over http': origin + '/index.html?seed=1',
  'simulator_offline.html from file://':
    'file://' + path.join(WEB_DIR, 'simulator_offline.html') + '?seed=1',
};
for (const [label, url] of Object.entries(pages)) {
  const times = [];
  for (let i = 0; i < LOADS; ++i) {
    const page = await engine.newPage();
    await page.goto(url);
    await firstScreen(page);
    // performance.now() counts from the start of the navigation.
    times.push(await page.evaluate(() => Module.kv.startedAt + Module.kv.firstScreenMs));
    await page.close();
  }
  console.log(`first screen, ${label}: median ${median(times).toFixed(0)} ms of ${LOADS} ` +
    `(${times.map((t) => t.toFixed(0)).join(', ')})`);
}

// At the monitor question and at the main screen the program waits for a key; the page wakes
// only for the blinking of the cursor or of a cell.
{
  const page = await engine.newPage();
  await page.goto(origin + '/index.html?seed=1');
  await firstScreen(page);
  const client = await page.page.createCDPSession();
  await client.send('Performance.enable');
  const busy = async () => (await client.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  for (const [label, keys] of [['the monitor question', ''], ['the main screen', 'f m']]) {
    if (keys) await typeScript(page, keys, { end: false });
    await page.waitFor(() => Module.kv.waiting);
    const before = await busy();
    await new Promise((resolve) => setTimeout(resolve, WAIT_MS));
    const used = (await busy()) - before;
    console.log(`processor time of the page waiting for a key at ${label}: ` +
      `${(used * 1000).toFixed(1)} ms in ${WAIT_MS} ms`);
  }
  await page.close();
}

// The heap after a collection, at hours 1, 12 and 24 of each day; every day after the first
// starts with the page's "Neu starten" in the same tab.
{
  const page = await engine.newPage();
  const client = await page.page.createCDPSession();
  await client.send('Performance.enable');
  const heap = async () => {
    await client.send('HeapProfiler.collectGarbage');
    const metrics = (await client.send('Performance.getMetrics')).metrics;
    const js = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
    const wasm = await page.evaluate(() => HEAP8.length);
    return `JS ${(js / 1024).toFixed(0)} KB, WebAssembly ${(wasm / 1048576).toFixed(0)} MB`;
  };
  await page.goto(origin + '/index.html?seed=1&clock=virtual');
  for (let day = 1; day <= DAYS; ++day) {
    await firstScreen(page);
    // A new tab's storage has no unfinished day: the days go to their end.
    await typeScript(page, 'f m w', { end: false });
    await page.waitFor(() => Module.kv.waiting);
    const first = await heap();
    await typeScript(page, 'w '.repeat(11), { end: false });
    await page.waitFor(() => Module.kv.waiting);
    const noon = await heap();
    await typeScript(page, 'w '.repeat(13) + '<Enter> TAG <Enter>');
    console.log(`day ${day}: hour 1 ${first}; hour 12 ${noon}; after the day ${await heap()}`);
    if (day < DAYS) {
      await page.click('#restart');
      await page.waitFor(() => document.readyState === 'complete');
    }
  }
  await page.close();
}
await engine.close();
server.closeAll();
