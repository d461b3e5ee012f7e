// The harness itself where an engine goes wrong: a browser that never connects must fail its
// page within the limits, say why, and leave no process behind that would keep the run alive.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';
import { ENGINES, openEngine } from './harness.mjs';

// The processes below this one, by the parent pid of each /proc entry.
function descendants() {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync('/proc/' + entry + '/stat', 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (fields[0] !== 'Z') parents.set(Number(entry), Number(fields[1]));
    } catch {
      // ended meanwhile
    }
  }
  const below = (pid) => pid === process.pid || (parents.has(pid) && below(parents.get(pid)));
  return [...parents.keys()].filter((pid) => pid !== process.pid && below(pid));
}

test('a WebKitGTK browser that ends before it connects fails its page after three attempts, ' +
     'the later pages at once, and nothing is left running', {
  skip: ENGINES.webkit ? false : 'no WebKitGTK on this machine',
}, async () => {
  const engine = await openEngine('webkit', { miniBrowser: '/bin/false' });
  try {
    const started = Date.now();
    await assert.rejects(engine.newPage(),
      /attempt 3 of 3: MiniBrowser ended \(exit status 1\) before it connected.*given up/);
    // Seen as it happens, not at the end of the limit of a session.
    assert.ok(Date.now() - started < 30000, 'took ' + (Date.now() - started) + ' ms');
    const again = Date.now();
    await assert.rejects(engine.newPage(), /given up/);
    assert.ok(Date.now() - again < 1000, 'at once');
  } finally {
    await engine.close();
  }
  for (const end = Date.now() + 5000; descendants().length > 0 && Date.now() < end;) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.deepEqual(descendants(), [], 'no driver, browser or display left');
});
