// Hostile requests against the running server, on 127.0.0.1: each is answered with its status
// (or cut off in time) and the class is the same afterwards; meanwhile the server serves others.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import https from 'node:https';
import net from 'node:net';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { BUILD_DIR, SECRET, roundRecords, startClassroom, tempDir } from './classroom_server.mjs';

const SEED = 4711;
const teacher = { Authorization: 'Bearer ' + SECRET };

// Sends the bytes as they are and resolves to what came back once the server closes or
// answered, with the time it took.
function raw(origin, bytes, { waitForClose = false } = {}) {
  const url = new URL(origin);
  return new Promise((resolve) => {
    const started = Date.now();
    const socket = net.connect(Number(url.port), url.hostname);
    let text = '';
    const done = () => resolve({ text, status: Number((/^HTTP\/1\.1 (\d+)/.exec(text) || [])[1] || 0),
      ms: Date.now() - started });
    socket.on('data', (chunk) => {
      text += chunk.toString('latin1');
      if (!waitForClose && /\r\n\r\n/.test(text)) {
        socket.destroy();
        done();
      }
    });
    socket.on('error', () => {});
    socket.on('close', done);
    socket.write(bytes);
  });
}

const missing = fs.existsSync(path.join(BUILD_DIR, 'classroom', 'classroom')) ? false
  : 'no classroom build';

describe('hostile requests', { skip: missing }, () => {
  let server;
  let anna;
  let ben;
  const records = missing ? [] : roundRecords(SEED, 1);
  const snapshot = async () => (await (await fetch(server.origin + '/api/class',
    { headers: teacher })).json()).seats.map((s) => [s.seat, s.name, s.hour, s.score]);
  const put = (seat, body, token) => fetch(`${server.origin}/api/seats/${seat.seat}/day`, {
    method: 'PUT', body, headers: token === null ? {} : { Authorization: 'Bearer ' + (token ?? seat.token) } });

  before(async () => {
    server = await startClassroom({ seed: SEED, options: ['--connections-per-address=300'] });
    const join = async (name) => (await fetch(server.origin + '/api/join',
      { method: 'POST', body: JSON.stringify({ name }) })).json();
    anna = await join('Anna');
    ben = await join('Ben');
    assert.equal((await put(anna, records[3])).status, 200);
  });
  after(async () => { await server?.stop(); });

  test('records and tokens that are refused change nothing', async () => {
    const before = await snapshot();
    const broken = Buffer.from(records[5]);
    broken[6958] = 30;  // the hour
    const huge = Buffer.from(records[5]);
    huge[2968 + 60 * 3 + 6 * 8] = 0xff;  // KE's output at hour 3: about 10^38 MW
    const edited = Buffer.from(records[5]);
    edited[20 + 2 * 8] = 1;  // KE's cost per kWh
    const cases = [
      ['empty', Buffer.alloc(0), undefined, 400],
      ['one byte short', records[5].subarray(0, 7110), undefined, 400],
      ['one byte more', Buffer.concat([records[5], Buffer.alloc(1)]), undefined, 413],
      ['hour 30', broken, undefined, 400],
      ['edited cost table', edited, undefined, 400],
      ['implausible output', huge, undefined, 400],
      ['another round', roundRecords(SEED + 1, 1)[5], undefined, 400],
      ['no token', records[5], null, 401],
      ['wrong token', records[5], 'f'.repeat(32), 401],
      ["another seat's token", records[5], ben.token, 403],
    ];
    for (const [what, body, token, status] of cases) {
      const response = await put(anna, body, token);
      assert.equal(response.status, status, what);
      assert.equal(typeof (await response.json()).error, 'string', what);
    }
    assert.deepEqual(await snapshot(), before);
  });

  test('a body of 10 MB is refused before it is read', async () => {
    const before = await snapshot();
    const head = `PUT /api/seats/${anna.seat}/day HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer ` +
      `${anna.token}\r\nContent-Length: ${10 * 1024 * 1024}\r\n\r\n`;
    const answer = await raw(server.origin, Buffer.concat([Buffer.from(head), Buffer.alloc(65536)]),
      { waitForClose: true });
    assert.equal(answer.status, 413);
    const chunked = await raw(server.origin, Buffer.concat([Buffer.from(
      `PUT /api/seats/${anna.seat}/day HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n` +
      '100000\r\n'), Buffer.alloc(0x100000)]), { waitForClose: true });
    assert.equal(chunked.status, 413);
    assert.deepEqual(await snapshot(), before);
  });

  test('names are kept as text, control characters refused', async () => {
    const join = (name) => fetch(server.origin + '/api/join',
      { method: 'POST', body: JSON.stringify({ name }) });
    assert.equal((await join('<script>alert(1)</script>')).status, 201);
    for (const name of ['a\u0000b', 'a\u001bb', 'tab\there', 'x'.repeat(33), '\u202egnip']) {
      assert.equal((await join(name)).status, 400, JSON.stringify(name));
    }
    const names = (await snapshot()).map((seat) => seat[1]);
    assert.deepEqual(names, ['Anna', 'Ben', '<script>alert(1)</script>']);
    const page = await fetch(server.origin + '/lehrkraft');
    assert.match(page.headers.get('content-security-policy'), /script-src 'self';/);
    assert.equal(page.headers.get('x-content-type-options'), 'nosniff');
  });

  test('no path reaches the file system', async () => {
    for (const target of ['/../../etc/passwd', '/%2e%2e/%2e%2e/etc/passwd', '/..%2fclassroom.sqlite',
      '/classroom.sqlite', '/index.html', '/./simulator.js', '/simulator.js%00', '//etc/passwd',
      '/api/../lehrkraft']) {
      const answer = await raw(server.origin, `GET ${target} HTTP/1.1\r\nHost: x\r\n\r\n`);
      assert.equal(answer.status, 404, target);
    }
    const garbage = await raw(server.origin, 'GET\x00\x01 nonsense\r\n\r\n', { waitForClose: true });
    assert.notEqual(garbage.status, 200);
  });

  test('idle and slow clients are cut off while others are served', { timeout: 60000 }, async () => {
    const url = new URL(server.origin);
    const idle = Array.from({ length: 200 }, () => {
      const socket = net.connect(Number(url.port), url.hostname);
      socket.on('error', () => {});
      const closed = new Promise((resolve) => socket.on('close', resolve));
      return { socket, closed };
    });
    // A client that sends one byte a second.
    const slow = net.connect(Number(url.port), url.hostname);
    slow.on('error', () => {});
    let slowAnswer = '';
    slow.on('data', (chunk) => { slowAnswer += chunk; });
    const request = 'GET /lehrkraft HTTP/1.1\r\nHost: x\r\nX-Padding: ' + 'a'.repeat(60) + '\r\n\r\n';
    let sent = 0;
    const drip = setInterval(() => {
      if (!slow.destroyed && sent < request.length) slow.write(request[sent++]);
    }, 1000);
    const slowStarted = Date.now();
    const slowClosed = new Promise((resolve) => slow.on('close', () => resolve(Date.now() - slowStarted)));

    // Meanwhile the class is served.
    await new Promise((resolve) => setTimeout(resolve, 500));
    const served = Date.now();
    assert.equal((await put(anna, records[6])).status, 200);
    const servedMs = Date.now() - served;

    const slowMs = await slowClosed;
    clearInterval(drip);
    assert.equal(slowAnswer, '', 'no answer to a request that never arrived');
    assert.ok(sent < request.length, 'cut off before the request was whole');
    await Promise.all(idle.map((connection) => connection.closed));
    console.log(`a hand-in while 200 idle and one slow connection wait: ${servedMs} ms; ` +
      `the slow client was cut off after ${slowMs} ms and ${sent} bytes`);
    assert.equal((await snapshot()).find((seat) => seat[1] === 'Anna')[2], 7);
  });
});

describe('HTTPS', { skip: missing }, () => {
  test('with --cert and --key the server speaks TLS, and refuses to start with a bad key',
    async () => {
      const dir = tempDir('tls');
      const cert = path.join(dir, 'cert.pem');
      const key = path.join(dir, 'key.pem');
      const made = spawnSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days',
        '1', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', key,
        '-out', cert], { encoding: 'utf8' });
      assert.equal(made.status, 0, made.stderr);
      const server = await startClassroom({ seed: SEED, https: true,
        options: ['--cert=' + cert, '--key=' + key] });
      try {
        const answer = await new Promise((resolve, reject) => {
          https.get(server.origin + '/api/class', { ca: fs.readFileSync(cert), headers: teacher },
            (response) => {
              let body = '';
              response.on('data', (chunk) => { body += chunk; });
              response.on('end', () => resolve({ status: response.statusCode, body }));
            }).on('error', reject);
        });
        assert.equal(answer.status, 200);
        assert.equal(JSON.parse(answer.body).seed, SEED);
        // Plain HTTP on the same port gets no answer.
        const plain = await raw(server.origin.replace('https', 'http'),
          'GET /lehrkraft HTTP/1.1\r\nHost: x\r\n\r\n', { waitForClose: true });
        assert.notEqual(plain.status, 200);
      } finally {
        await server.stop();
      }
      await assert.rejects(startClassroom({ seed: SEED, https: true,
        options: ['--cert=' + cert, '--key=' + cert] }), /Schlüssel lässt sich nicht lesen/);
      fs.rmSync(dir, { recursive: true, force: true });
    });
});
