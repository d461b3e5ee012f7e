// Load benchmark of the classroom server (not a test): PUPILS scripted pupils join and each
// hands in the 25 records of a day within SECONDS, each over a connection of its own, all on
// 127.0.0.1. Prints lost hand-ins, the hand-ins' latency (p50, p99, max) and the server's CPU
// time and peak memory. KV_BUILD_DIR names the build (a Release build for figures that mean
// something); KV_CORES=0,1 pins the server to those cores.
//   node tests/classroom/bench/load_bench.mjs [PUPILS] [SECONDS]
import fs from 'node:fs';
import http from 'node:http';

import { SECRET, roundRecords, startClassroom } from '../classroom_server.mjs';

const PUPILS = Number(process.argv[2] || 300);
const SECONDS = Number(process.argv[3] || 60);
const SEED = 4711;
const PLAYERS = 6;

function request(agent, origin, method, path, body, token) {
  return new Promise((resolve) => {
    const started = process.hrtime.bigint();
    const url = new URL(path, origin);
    const headers = {};
    if (token) headers.Authorization = 'Bearer ' + token;
    if (body) headers['Content-Length'] = body.length;
    const sent = http.request({ agent, host: url.hostname, port: url.port, path: url.pathname,
      method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, body: Buffer.concat(chunks),
        ms: Number(process.hrtime.bigint() - started) / 1e6 }));
    });
    sent.on('error', (error) => resolve({ status: 0, error, ms: 0 }));
    if (body) sent.write(body);
    sent.end();
  });
}

function processTimes(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  const kb = (name) => Number(new RegExp(name + ':\\s+(\\d+)').exec(status)[1]);
  return { cpuS: (Number(fields[11]) + Number(fields[12])) / 100, peakKb: kb('VmHWM'),
    rssKb: kb('VmRSS'), threads: Number(fields[17]) };
}

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const records = Array.from({ length: PLAYERS }, (_, i) => roundRecords(SEED, i + 1));
const server = await startClassroom({ seed: SEED, taskset: process.env.KV_CORES || null,
  options: ['--joins-per-minute=100000', '--connections-per-address=4096'] });
const pid = server.child.pid;
const before = processTimes(pid);
const latencies = [];
let lost = 0;
const answered = new Map();
const startedAt = Date.now();
const interval = (SECONDS * 1000) / 26;

await Promise.all(Array.from({ length: PUPILS }, async (_, p) => {
  const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
  await sleep(Math.random() * interval);
  const joined = await request(agent, server.origin, 'POST', '/api/join',
    Buffer.from(JSON.stringify({ name: 'Schüler ' + p })));
  if (joined.status !== 201) {
    lost += 25;
    return;
  }
  const { seat, token } = JSON.parse(joined.body);
  const day = records[p % PLAYERS];
  for (let k = 0; k < day.length; ++k) {
    const due = startedAt + (k + 1) * interval + Math.random() * interval * 0.5;
    await sleep(Math.max(0, due - Date.now()));
    const response = await request(agent, server.origin, 'PUT', `/api/seats/${seat}/day`,
      day[k], token);
    if (response.status === 200) {
      latencies.push(response.ms);
      answered.set(seat, k);
    } else {
      lost += 1;
    }
  }
  agent.destroy();
}));
const elapsedS = (Date.now() - startedAt) / 1000;
const afterLoad = processTimes(pid);

// Every answered hand-in is what the class shows.
const view = JSON.parse((await request(undefined, server.origin, 'GET', '/api/class', null,
  SECRET)).body);
const finished = view.seats.filter((seat) => seat.hour === 24 && seat.state === 'fertig').length;
await server.stop();
latencies.sort((a, b) => a - b);
console.log(JSON.stringify({
  pupils: PUPILS, handIns: latencies.length, lost, finishedDays: finished,
  seconds: Math.round(elapsedS * 10) / 10,
  p50Ms: Math.round(quantile(latencies, 0.5) * 100) / 100,
  p99Ms: Math.round(quantile(latencies, 0.99) * 100) / 100,
  maxMs: Math.round(latencies[latencies.length - 1] * 100) / 100,
  serverCpuS: Math.round((afterLoad.cpuS - before.cpuS) * 100) / 100,
  serverPeakMb: Math.round(afterLoad.peakKb / 1024), serverThreads: afterLoad.threads,
  cores: process.env.KV_CORES || 'all',
}, null, 1));
