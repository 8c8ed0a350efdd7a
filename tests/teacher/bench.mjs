// The benchmark of the class page: a class of 30 pupils and 60,000 rows in a real quizdrill-hub,
// the class page loaded in headless Chromium, timed from the request (navigation start) to the
// first frame drawn after the glance table is in the page. Prints the median and the slowest
// of the runs for this week (the page's default) and for all dates.
//
// taskset -c 0,1 node tests/teacher/bench.mjs   (2 cores, as a small school server has)
// QD_WEB_DIR (default build/web), QD_BUILD_DIR (default build/release), QD_RUNS (default 15).
import { join, resolve } from 'node:path';

import { launchChromium, repo } from '../web/browser.mjs';
import { Hub } from './hub.mjs';
import { classTerm } from './class_term.mjs';

const webDir = resolve(repo, process.env.QD_WEB_DIR ?? 'build/web');
const buildDir = resolve(repo, process.env.QD_BUILD_DIR ?? 'build/release');
const runs = Number(process.env.QD_RUNS ?? 15);
const kRowsPerPupil = 2000;

async function loadOnce(page, url) {
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  return page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(() => done(performance.now())))));
}

const hub = await Hub.start({ binary: join(buildDir, 'quizdrill-hub'), webDir, teachers: [['Ms Smith', 'correct horse']] });
const browser = await launchChromium();
try {
  const smith = hub.client();
  await smith.login('Ms Smith', 'correct horse');
  const made = await smith.json('POST', '/api/classes', { name: '4B' });
  const pupils = Array.from({ length: 30 }, (_, i) => `Pupil ${i + 1}`);
  const term = classTerm({ pupils, days: 120, drillsPerDay: 6, maxSets: 3 });
  let total = 0;
  for (const pupil of pupils) {
    const rows = term.get(pupil).slice(-kRowsPerPupil);
    if (rows.length < kRowsPerPupil) throw new Error(`${pupil} has only ${rows.length} rows`);
    const { token } = await smith.json('POST', '/api/join', { code: made.code, pupil });
    await smith.postRows(token, rows);
    total += rows.length;
  }
  const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
  const [name, value] = smith.cookie.split('=');
  await context.addCookies([{ name, value, domain: '127.0.0.1', path: '/' }]);
  const page = await context.newPage();
  console.log(`a class of ${pupils.length} pupils and ${total} rows; ${runs} loads each`);
  for (const range of ['week', 'month', 'all']) {
    const url = `${hub.origin}/teacher/class.html?id=${made.id}&range=${range}`;
    await loadOnce(page, url);  // the first load fills the caches a teacher's browser keeps too
    const times = [];
    for (let i = 0; i < runs; ++i) times.push(await loadOnce(page, url));
    times.sort((a, b) => a - b);
    const dates = await page.evaluate(() => [...new URLSearchParams(document.querySelector('#csv-link').search)]);
    const glanceUrl = `/api/classes/${made.id}/glance?${new URLSearchParams(dates)}`;
    const calls = [];
    for (let i = 0; i < runs; ++i) {
      calls.push(await page.evaluate(async (u) => {
        const t = performance.now();
        await (await fetch(u)).json();
        return performance.now() - t;
      }, glanceUrl));
    }
    calls.sort((a, b) => a - b);
    console.log(`${range.padEnd(5)} request to drawn page: median ${times[runs >> 1].toFixed(0)} ms, ` +
                `slowest ${times[runs - 1].toFixed(0)} ms; the glance call alone: median ` +
                `${calls[runs >> 1].toFixed(0)} ms`);
  }
} finally {
  await browser.close();
  await hub.stop();
}
