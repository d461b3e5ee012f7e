// The evaluation page's time in Debian's Chromium, from the files chosen to the class ranked and
// shown: one day, and 30 distinct days (seeds 1 to 30, played by the native simulator), each
// measured in a fresh page. Optionally a screenshot of the page with the 30 days.
//   node tests/web/evaluation_page_bench.mjs [--runs=N] [--screenshot=FILE.png]
import fs from 'node:fs';
import path from 'node:path';
import { launchBrowser, runNative, startServer, tempDir } from './harness.mjs';

const option = (name, fallback) => {
  const found = process.argv.find((a) => a.startsWith('--' + name + '='));
  return found ? found.slice(name.length + 3) : fallback;
};
const runs = Number(option('runs', '3'));
const screenshot = option('screenshot', '');

const dir = tempDir('evaluation-bench');
const days = [];
for (let seed = 1; seed <= 30; ++seed) {
  // Names of letters only, as the simulator's save takes them: TAGAA, TAGAB, ...
  const name = 'TAG' + String.fromCharCode(65 + Math.floor((seed - 1) / 26), 65 + (seed - 1) % 26);
  const run = runNative('simulator', 'f m ' + 'w '.repeat(25) + '<Enter> ' + name + ' <Enter>',
    { options: ['--seed=' + seed, '--journal=none'] });
  const file = path.join(dir, name + '.KV2');
  fs.writeFileSync(file, run.drive[name + '.KV2']);
  days.push(file);
}

const { server, origin } = await startServer();
const browser = await launchBrowser();

async function timeClass(files, shot) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1000 });
  await page.goto(origin + '/evaluation.html', { waitUntil: 'load' });
  await page.waitForFunction(() => window.kvEvaluation && kvEvaluation.state === 'ready',
    { timeout: 30000 });
  await (await page.$('#pick-files')).uploadFile(...files);
  await page.waitForFunction(() => ['done', 'error'].includes(kvEvaluation.state),
    { timeout: 600000 });
  const { state, error, ms, workers, parts } = await page.evaluate(() => ({
    state: kvEvaluation.state, error: kvEvaluation.error, ms: kvEvaluation.lastRunMs,
    workers: kvEvaluation.workers, parts: kvEvaluation.lastRunParts }));
  if (state !== 'done') throw new Error(error);
  if (shot) await page.screenshot({ path: shot });
  await page.close();
  return { ms, workers, parts };
}

const hardware = await (await browser.newPage()).evaluate(() => navigator.hardwareConcurrency);
console.log('Chromium ' + (await browser.version()) + ', navigator.hardwareConcurrency ' + hardware);
for (const [label, files] of [['1 day', days.slice(0, 1)], ['30 days', days]]) {
  const times = [];
  let workers = 0;
  let parts = null;
  for (let r = 0; r < runs; ++r) {
    const result = await timeClass(files, r === 0 && files.length === 30 ? screenshot : '');
    times.push(result.ms);
    workers = result.workers;
    parts = result.parts;
  }
  times.sort((a, b) => a - b);
  console.log(label + ': ' + times.map((t) => (t / 1000).toFixed(2) + ' s').join(', ') +
    ' (median ' + (times[Math.floor(times.length / 2)] / 1000).toFixed(2) + ' s, ' + workers +
    ' workers); the last run: ' + Object.entries(parts)
    .map(([part, partMs]) => part + ' ' + (partMs / 1000).toFixed(2) + ' s').join(', '));
}
await browser.close();
server.close();
fs.rmSync(dir, { recursive: true, force: true });
