// What the classroom's page test and benchmarks share: the server started on the loopback
// address with a free port and a known teacher's secret, and a round's records from the tool.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
export const BUILD_DIR = path.resolve(process.env.KV_BUILD_DIR || path.join(ROOT, 'build', 'test'));
export const WEB_DIR = path.resolve(process.env.KV_WEB_DIR || path.join(ROOT, 'build', 'web'));
export const SECRET = 'lehrkraft-test-geheimnis';

export function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'kv-classroom-' + name + '-'));
}

// Starts the server; resolves to { child, origin, stop() } once it listens.
export function startClassroom({ data, seed = 4711, options = [], taskset = null, https = false } = {}) {
  const dir = data || tempDir('data');
  const secretFile = path.join(os.tmpdir(), 'kv-classroom-secret-' + process.pid);
  fs.writeFileSync(secretFile, SECRET + '\n');
  const args = ['--bind=127.0.0.1', '--port=0', '--data=' + dir, '--seed=' + seed,
    '--teacher-secret-file=' + secretFile, '--web=' + WEB_DIR, ...options];
  const program = path.join(BUILD_DIR, 'classroom', 'classroom');
  const child = taskset ? spawn('taskset', ['-c', taskset, program, ...args])
    : spawn(program, args);
  // A test that fails or times out leaves no server behind.
  process.once('exit', () => child.kill('SIGKILL'));
  let output = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the server did not start: ' + output)), 20000);
    child.stderr.on('data', (chunk) => { output += chunk; });
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const found = /https?:\/\/127\.0\.0\.1:(\d+)\//.exec(output);
      if (found) {
        clearTimeout(timer);
        resolve({
          child, data: dir, origin: (https ? 'https' : 'http') + '://127.0.0.1:' + found[1],
          output: () => output,
          stop: () => new Promise((done) => {
            if (child.exitCode !== null) { done(); return; }
            child.once('exit', () => done());
            child.kill('SIGTERM');
          }),
        });
      }
    });
    child.once('exit', (code) => reject(new Error('the server ended (' + code + '): ' + output)));
  });
}

// The records a pupil's page hands in for the round's day, played by the given player.
export function roundRecords(seed, player) {
  const file = path.join(os.tmpdir(), `kv-classroom-days-${process.pid}-${seed}-${player}`);
  const result = spawnSync(path.join(BUILD_DIR, 'tests', 'kv_classroom_days'),
    [String(seed), String(player), file], { encoding: 'utf8' });
  if (result.status !== 0) throw new Error('kv_classroom_days: ' + result.stderr);
  const bytes = fs.readFileSync(file);
  fs.rmSync(file);
  const records = [];
  for (let at = 0; at < bytes.length; at += 7111) records.push(bytes.subarray(at, at + 7111));
  return records;
}
