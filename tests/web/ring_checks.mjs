// The shared ring of the Worker build (web/ring.js) in Node.js, with a real second thread: the
// answer to a stored file reaches the store it belongs to, and a late answer to a store that
// timed out is not taken for the next one.
import { Worker } from 'node:worker_threads';

import { FAILED, FULL, Ring, STORED, answerStore, awaitStore } from '../../web/ring.js';

const kRingModule = new URL('../../web/ring.js', import.meta.url).href;

// A thread that plays the page: after each delay, answers the store of that number.
function pageAnswering(ring, answers) {
  const source = `
    const { workerData } = require('node:worker_threads');
    import(workerData.module).then(async ({ Ring, answerStore }) => {
      const ring = new Ring(workerData.buffer);
      for (const [afterMs, id, result] of workerData.answers) {
        await new Promise((r) => setTimeout(r, afterMs));
        answerStore(ring.words, id, result);
      }
    });`;
  return new Worker(source, { eval: true, workerData: { buffer: ring.buffer, answers, module: kRingModule } });
}

const ended = (worker) => new Promise((resolve) => worker.on('exit', resolve));

export async function ringChecks(check) {
  await check('ring: each stored file gets its own answer; a late answer is not the next file\'s', async () => {
    const ring = new Ring();
    // Store 1 is answered only after it timed out (at 100 ms, STORED), store 2 at 250 ms (FULL).
    const page = pageAnswering(ring, [[150, 1, STORED], [100, 2, FULL]]);
    const first = awaitStore(ring.words, 1, 100);
    const second = awaitStore(ring.words, 2, 5000);
    await ended(page);
    if (first !== FAILED) throw new Error(`store 1, never answered in time: ${first}, not FAILED`);
    if (second !== FULL) throw new Error(`store 2: ${second}, not FULL (the late answer to store 1 was taken)`);
  });

  await check('ring: an answer given before the store waits for it is taken at once', async () => {
    const ring = new Ring();
    answerStore(ring.words, 7, STORED);
    const started = performance.now();
    const result = awaitStore(ring.words, 7, 5000);
    if (result !== STORED || performance.now() - started > 1000) throw new Error(`${result} after ${performance.now() - started} ms`);
  });
}
