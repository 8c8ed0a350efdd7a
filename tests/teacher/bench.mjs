// The benchmark of the class page: a class of 30 pupils and 60,000 rows in a real quizdrill-hub,
// the class page loaded in headless Chromium, timed from the request (navigation start) to the
// first frame drawn after the glance table is in the page, as the page's own clock says (the
// driver, which learns of it through the DevTools protocol, is told tens of milliseconds later:
// its median is printed too). Prints the median and the slowest of the runs for this week (the
// page's default), this month and all dates, and the glance call alone.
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

// Marks "drawn" at the end of the first frame after the page says it is ready (data-ready).
function markDrawn() {
  new MutationObserver((_, observer) => {
    if (document.body?.dataset.ready !== 'true') return;
    observer.disconnect();
    requestAnimationFrame(() => setTimeout(() => performance.mark('drawn')));
  }).observe(document, { subtree: true, attributeFilter: ['data-ready'] });
}

// The time from the request to the drawn page, in the page and as the driver sees it.
async function loadOnce(page, url) {
  await page.goto(url);
  await page.waitForSelector('body[data-ready="true"]');
  const seen = await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(() => done(performance.now())))));
  const drawn = await page.waitForFunction(() => performance.getEntriesByName('drawn')[0]?.startTime);
  return { drawn: await drawn.jsonValue(), seen };
}

const median = (values) => values.toSorted((a, b) => a - b)[values.length >> 1];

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
  await context.addInitScript(markDrawn);
  const page = await context.newPage();
  console.log(`a class of ${pupils.length} pupils and ${total} rows; ${runs} loads each`);
  for (const range of ['week', 'month', 'all']) {
    const url = `${hub.origin}/teacher/class.html?id=${made.id}&range=${range}`;
    await loadOnce(page, url);  // the first load fills the caches a teacher's browser keeps too
    const loads = [];
    for (let i = 0; i < runs; ++i) loads.push(await loadOnce(page, url));
    const drawn = loads.map((l) => l.drawn);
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
    console.log(`${range.padEnd(5)} request to drawn page: median ${median(drawn).toFixed(0)} ms, ` +
                `slowest ${Math.max(...drawn).toFixed(0)} ms (seen by the driver: median ` +
                `${median(loads.map((l) => l.seen)).toFixed(0)} ms); the glance call alone: median ` +
                `${median(calls).toFixed(0)} ms`);
  }
} finally {
  await browser.close();
  await hub.stop();
}
