// Durability under kill -9 (not a test): PUPILS scripted pupils hand in records without pause
// while the server is killed with SIGKILL at a random moment, ROUNDS times, each time started
// again on the same store. After every restart each seat must hold the last record that was
// answered with 200, byte for byte, or one sent after it whose answer the kill cut off.
//   node tests/classroom/bench/kill_bench.mjs [ROUNDS] [PUPILS]
import http from 'node:http';

import { roundRecords, startClassroom, tempDir } from '../classroom_server.mjs';

const ROUNDS = Number(process.argv[2] || 50);
const PUPILS = Number(process.argv[3] || 60);
const SEED = 4711;
const LIMIT_MS = 10 * 60 * 1000;  // the whole run ends after this, whatever the count
const records = roundRecords(SEED, 1).concat(roundRecords(SEED, 2));

function request(agent, origin, method, path, body, token) {
  return new Promise((resolve) => {
    const url = new URL(path, origin);
    const headers = token ? { Authorization: 'Bearer ' + token } : {};
    if (body) headers['Content-Length'] = body.length;
    const sent = http.request({ agent, host: url.hostname, port: url.port, path: url.pathname,
      method, headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, body: Buffer.concat(chunks) }));
      response.on('error', () => resolve({ status: 0 }));
    });
    sent.on('error', () => resolve({ status: 0 }));
    if (body) sent.write(body);
    sent.end();
  });
}

const data = tempDir('kill');
const seats = [];
let server = await startClassroom({ data, seed: SEED,
  options: ['--joins-per-minute=100000', '--connections-per-address=4096'] });
for (let p = 0; p < PUPILS; ++p) {
  const joined = await request(undefined, server.origin, 'POST', '/api/join',
    Buffer.from(JSON.stringify({ name: 'P' + p })));
  const { seat, token } = JSON.parse(joined.body);
  seats.push({ seat, token, answered: -1, inFlight: new Set(), next: p % records.length });
}

const started = Date.now();
let answeredTotal = 0;
let failures = 0;
let kills = 0;
for (; kills < ROUNDS && Date.now() - started < LIMIT_MS; ++kills) {
  const origin = server.origin;
  let running = true;
  const agents = [];
  const loops = seats.map(async (pupil) => {
    const agent = new http.Agent({ keepAlive: true, maxSockets: 1 });
    agents.push(agent);
    while (running) {
      const k = pupil.next;
      pupil.next = (pupil.next + 1) % records.length;
      pupil.inFlight.add(k);
      const response = await request(agent, origin, 'PUT', `/api/seats/${pupil.seat}/day`,
        records[k], pupil.token);
      if (response.status === 200) {
        pupil.answered = k;
        pupil.inFlight.clear();
        ++answeredTotal;
      } else if (response.status !== 0) {
        throw new Error('status ' + response.status);
      }
    }
  });
  await new Promise((resolve) => setTimeout(resolve, 200 + Math.random() * 1500));
  server.child.kill('SIGKILL');
  await server.stop();
  running = false;
  await Promise.all(loops);
  agents.forEach((agent) => agent.destroy());
  server = await startClassroom({ data, seed: SEED,
    options: ['--joins-per-minute=100000', '--connections-per-address=4096'] });
  for (const pupil of seats) {
    if (pupil.answered < 0) continue;
    const got = await request(undefined, server.origin, 'GET', `/api/seats/${pupil.seat}/day`,
      null, pupil.token);
    const matches = (k) => got.status === 200 && got.body.equals(records[k]);
    // A record stored but not answered before the kill is what the seat holds from now on.
    const stored = [...pupil.inFlight].find(matches);
    if (stored !== undefined && !matches(pupil.answered)) pupil.answered = stored;
    if (!matches(pupil.answered)) {
      ++failures;
      const held = records.findIndex((record) => got.body && got.body.equals(record));
      console.log(`kill ${kills + 1}: seat ${pupil.seat} holds ${got.status} (record ${held}), ` +
        `not record ${pupil.answered} or ${[...pupil.inFlight].join(' ')}`);
    }
    pupil.inFlight.clear();
  }
}
await server.stop();
console.log(JSON.stringify({ kills, pupils: PUPILS, answeredHandIns: answeredTotal,
  seatsChecked: kills * PUPILS, failures, seconds: Math.round((Date.now() - started) / 1000) }));
