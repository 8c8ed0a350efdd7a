// The teacher's pages in Chromium (playwright-core) against a real quizdrill-hub filled through
// its API with a generated term of drills of a class of 30: every number on the class page, the
// pupil page and the grids equals the one worked out here from the same rows, sorting and the
// date range change them as they should, the sheets of missed facts read back with pdftotext
// hold a page per pupil with the pupil's own most-missed facts, the keyboard reaches every
// control, and a pupil's token or another teacher's session sees nothing of the class.
//
// node tests/teacher/run.mjs   (after scripts/web.sh built build/web and scripts/build.sh check)
// QD_WEB_DIR (default build/web), QD_BUILD_DIR (default build/check), QD_SHOTS (default
// build/teacher-shots: the pages at 1366x768 and 768x1024). Prints "N passed, N failed".
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

import { launchChromium, repo } from '../web/browser.mjs';
import { checkRunner } from '../web/check_runner.mjs';
import { Hub } from './hub.mjs';
import {
  cellText, classTerm, expectedDrills, expectedFacts, expectedGlance, inRange, inWords, isoDate,
  kOperations, mostMissed, storedOrder,
} from './class_term.mjs';

const webDir = resolve(repo, process.env.QD_WEB_DIR ?? 'build/web');
const buildDir = resolve(repo, process.env.QD_BUILD_DIR ?? 'build/check');
const shots = resolve(repo, process.env.QD_SHOTS ?? 'build/teacher-shots');
const kPassword = 'correct horse';

const { results, check } = checkRunner({ stackLines: 8 });

function expectSame(actual, expected, what) {
  const [a, e] = [JSON.stringify(actual), JSON.stringify(expected)];
  if (a !== e) throw new Error(`${what}:\n     page:     ${a.slice(0, 900)}\n     expected: ${e.slice(0, 900)}`);
}

const oneDecimal = (x) => (x === null || x === undefined ? '–' : x.toFixed(1));
function trendText(trend) {
  if (trend === null) return '–';
  const text = trend.toFixed(1);
  return Number(text) > 0 ? `↑ +${text}` : Number(text) < 0 ? `↓ −${text.slice(1)}` : '→ 0.0';
}

// The glance table's rows as the page shows them, and as the rows say they must be.
async function glanceOnPage(page) {
  return page.$$eval('#glance tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent.trim())));
}
function glanceExpected(lines) {
  const used = kOperations.filter((op) => lines.some((l) => l.scores[op]));
  const head = ['Pupil', 'Drills', ...used.flatMap((op) => [`${op} last`, `${op} best`]), 'Seconds a problem', 'Trend', 'Last seen'];
  return [head, ...lines.map((l) => [
    l.pupil, String(l.drills),
    ...used.flatMap((op) => [oneDecimal(l.scores[op]?.last), oneDecimal(l.scores[op]?.best)]),
    oneDecimal(l.seconds_per_problem), trendText(l.trend), l.last_seen?.slice(0, 16) ?? 'never',
  ])];
}
const withoutSortMarks = (table) => [table[0].map((h) => h.replace(/ ?[▲▼]$/, '')), ...table.slice(1)];

async function waitReady(page) {
  await page.waitForSelector('body[data-ready="true"]');
}

// Chooses `kind` in the page's date range through the keyboard and waits for the view's answer.
async function chooseRange(page, kind, view, dates) {
  const answered = page.waitForResponse((r) => r.url().includes(view) && r.status() === 200);
  if (kind === 'custom') {
    await page.selectOption('select[name=range]', 'custom');
    await page.waitForResponse((r) => r.url().includes(view));
    await page.fill('input[name=from]', dates.from);
    await page.fill('input[name=to]', dates.to);
    const custom = page.waitForResponse((r) => r.url().includes(view) && r.url().includes(`from=${dates.from}`));
    await page.focus('input[name=to]');
    await page.keyboard.press('Enter');
    await custom;
  } else {
    await page.selectOption('select[name=range]', kind);
    await answered;
  }
  await waitReady(page);  // the page drew what the answer says
}

// The problems of a sheet page as pdftotext -layout puts them: a line of top numbers over a line
// of signs and bottom numbers (the answers, when printed, on a line of their own below).
function problemsOfPage(text) {
  const lines = text.split('\n');
  const problems = [];
  for (let i = 0; i + 1 < lines.length; ++i) {
    const tops = lines[i].trim().split(/\s+/);
    const lower = [...lines[i + 1].matchAll(/([+\-x/])\s*(\d+)/g)];
    if (!tops.every((t) => /^\d+$/.test(t)) || lower.length !== tops.length || lower.length === 0) continue;
    tops.forEach((top, k) => problems.push({ top: Number(top), sign: lower[k][1], bottom: Number(lower[k][2]) }));
  }
  return problems;
}

async function main() {
  const hub = await Hub.start({ binary: join(buildDir, 'quizdrill-hub'), webDir,
                                teachers: [['Ms Smith', kPassword], ['Mr Jones', kPassword]] });
  const browser = await launchChromium();
  const errors = [];
  try {
    // --- The class, filled through the API as the pupils' programs fill it.
    const smith = hub.client();
    await smith.login('Ms Smith', kPassword);
    const made = await smith.json('POST', '/api/classes', { name: '4B' });
    const pupils = Array.from({ length: 30 }, (_, i) => `Pupil ${String(i + 1).padStart(2, '0')}`);
    pupils[3] = 'Zoë Ångström';  // a name beyond ASCII, on the page and on paper
    const quiet = 'Quiet Quentin';  // on the class list, never drilled
    const rowsByPupil = classTerm({ pupils, days: 84 });
    for (const pupil of pupils) {
      const { token } = await smith.json('POST', '/api/join', { code: made.code, pupil });
      await smith.postRows(token, rowsByPupil.get(pupil));
    }
    const { token: pupilToken } = await smith.json('POST', '/api/join', { code: made.code, pupil: pupils[0] });
    await smith.json('PUT', `/api/classes/${made.id}/roster`, { pupils: [...pupils, quiet] });
    const all = storedOrder(rowsByPupil);
    const listed = [...pupils, quiet].sort();
    const today = new Date();
    const monday = new Date(today.getFullYear(), today.getMonth(), today.getDate() - ((today.getDay() + 6) % 7));
    const sunday = new Date(monday.getFullYear(), monday.getMonth(), monday.getDate() + 6);
    const week = { from: isoDate(monday), to: isoDate(sunday) };
    const custom = { from: isoDate(new Date(today.getFullYear(), today.getMonth(), today.getDate() - 40)),
                     to: isoDate(new Date(today.getFullYear(), today.getMonth(), today.getDate() - 20)) };
    console.log(`a class of ${pupils.length} with ${all.length} rows on ${hub.origin}`);

    const context = await browser.newContext({ viewport: { width: 1366, height: 768 } });
    context.on('page', (p) => {
      p.on('console', (m) => { if (m.type() === 'error') errors.push(`${p.url()}: ${m.text()}`); });
      p.on('pageerror', (e) => errors.push(`${p.url()}: ${e.message}`));
    });
    const page = await context.newPage();
    const classUrl = `${hub.origin}/teacher/class.html?id=${made.id}`;

    await check('signing in with the keyboard shows the classes, a new class shows its code large', async () => {
      await page.goto(`${hub.origin}/teacher/index.html`);
      await waitReady(page);
      await page.keyboard.type('Ms Smith');
      await page.keyboard.press('Tab');
      await page.keyboard.type(kPassword);
      await page.keyboard.press('Enter');
      await page.waitForSelector('#classes:not([hidden])');
      expectSame(await page.$$eval('#class-table tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent.trim()))),
                 [['4B', made.code, 'open']], 'the class list');
      await page.fill('#new-class-form input[name=name]', '5C');
      await page.keyboard.press('Enter');
      await page.waitForSelector('#new-class:not([hidden])');
      const { classes } = await smith.json('GET', '/api/classes');
      expectSame(await page.textContent('#new-class-code'), classes.find((c) => c.name === '5C').code, 'the new code');
      const size = await page.$eval('#new-class-code', (e) => parseFloat(getComputedStyle(e).fontSize));
      if (size < 40) throw new Error(`the join code is drawn at ${size}px, too small for the board`);
    });

    await check('the class at a glance: this week, all dates and two dates of the teacher\'s own', async () => {
      await page.goto(classUrl);
      await waitReady(page);
      expectSame(await page.textContent('#code'), made.code, 'the join code');
      expectSame(withoutSortMarks(await glanceOnPage(page)), glanceExpected(expectedGlance(listed, all, week)), 'this week');
      await chooseRange(page, 'all', '/glance');
      expectSame(withoutSortMarks(await glanceOnPage(page)), glanceExpected(expectedGlance(listed, all, {})), 'all dates');
      await chooseRange(page, 'custom', '/glance', custom);
      expectSame(withoutSortMarks(await glanceOnPage(page)), glanceExpected(expectedGlance(listed, all, custom)), 'custom dates');
      if (!page.url().includes(`from=${custom.from}`)) throw new Error(`the address keeps no range: ${page.url()}`);
    });

    await check('the class page asks for its three calls before its script arrives, each once, for every range', async () => {
      const month = { from: isoDate(new Date(today.getFullYear(), today.getMonth(), 1)),
                      to: isoDate(new Date(today.getFullYear(), today.getMonth() + 1, 0)) };
      const base = `/api/classes/${made.id}`;
      const cases = [['', week], ['&range=month', month], ['&range=all', {}], ['&range=no-such', week],
                     [`&range=custom&from=${custom.from}&to=${custom.to}`, custom], [`&range=custom&from=${custom.from}`, { from: custom.from }]];
      for (const [query, dates] of cases) {
        const expected = ['/api/classes', `${base}/roster`, `${base}/glance${dates.from ? `?${new URLSearchParams(dates)}` : ''}`];
        const asked = [];
        const onRequest = (r) => { if (r.url().includes('/api/')) asked.push(r.url().slice(hub.origin.length)); };
        let beforeScript = null;
        page.on('request', onRequest);
        // The page's script is held back until the calls are asked for (or 5 s have passed).
        await page.route('**/teacher/class_page.js', async (route) => {
          for (let waited = 0; asked.length < expected.length && waited < 5000; waited += 20) await page.waitForTimeout(20);
          beforeScript = [...asked];
          await route.continue();
        });
        try {
          await page.goto(`${classUrl}${query}`);
          await waitReady(page);
        } finally {
          await page.unroute('**/teacher/class_page.js');
          page.off('request', onRequest);
        }
        expectSame(beforeScript?.sort(), [...expected].sort(), `${query || 'no range'}: the calls before the script`);
        expectSame(asked.sort(), [...expected].sort(), `${query || 'no range'}: the calls of the page`);
        if (await page.isVisible('#status')) throw new Error(`${query}: ${await page.textContent('#status')}`);
      }
    });

    await check('each column sorts both ways, empty values last, and says its order', async () => {
      await page.goto(`${classUrl}&range=all`);
      await waitReady(page);
      const lines = expectedGlance(listed, all, {});
      const order = (value, ascending) => [...lines].sort((a, b) => {
        const [va, vb] = [value(a), value(b)];
        if (va === null) return vb === null ? a.pupil.localeCompare(b.pupil) : 1;
        if (vb === null) return -1;
        return (ascending ? va - vb : vb - va) || a.pupil.localeCompare(b.pupil);
      }).map((l) => l.pupil);
      for (const [label, value] of [['Drills', (l) => l.drills], ['Trend', (l) => l.trend],
                                    ['Multiply best', (l) => l.scores.Multiply?.best ?? null],
                                    ['Seconds a problem', (l) => l.seconds_per_problem]]) {
        const button = page.getByRole('button', { name: label, exact: false }).first();
        await button.focus();
        await page.keyboard.press('Enter');
        expectSame((await glanceOnPage(page)).slice(1).map((r) => r[0]), order(value, true), `${label} rising`);
        await page.keyboard.press('Space');
        expectSame((await glanceOnPage(page)).slice(1).map((r) => r[0]), order(value, false), `${label} falling`);
        expectSame(await button.evaluate((b) => b.parentElement.getAttribute('aria-sort')), 'descending', `${label} aria-sort`);
      }
    });

    const chosen = pupils[3];
    await check('one pupil: the drills with their sets, the charts and the same numbers in the table', async () => {
      await page.goto(`${hub.origin}/teacher/pupil.html?id=${made.id}&pupil=${encodeURIComponent(chosen)}&range=all`);
      await waitReady(page);
      const drills = expectedDrills(all.filter((r) => r.pupil === chosen));
      const table = await page.$$eval('#drills tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent.trim())));
      expectSame(table, drills.map((d) => [d.date, d.time, d.operation, d.score.toFixed(1), `${d.right} of ${d.problems}`,
                                            oneDecimal(d.secondsPerProblem),
                                            d.sets.map((s) => `${s.set}: ${s.right} of ${s.problems}`).join(', ')]),
                 'the drills');
      const charts = await page.$$eval('.charts canvas', (cs) => cs.filter((c) => c.width > 100 && c.height > 100).length);
      if (charts !== 2) throw new Error(`${charts} charts drawn, not 2`);
      const series = await page.$$eval('#score-chart .u-legend .u-series', (s) => s.map((e) => e.textContent.trim()).filter(Boolean));
      const used = kOperations.filter((op) => drills.some((d) => d.operation === op));
      if (!used.every((op) => series.some((s) => s.includes(op)))) throw new Error(`chart legend ${series} lacks one of ${used}`);
    });

    async function checkFacts(url, rows, who) {
      await page.goto(url);
      await waitReady(page);
      const facts = expectedFacts(rows);
      expectSame(await page.$$eval('#most-missed li', (li) => li.map((e) => e.textContent)),
                 mostMissed(facts, 5).map(inWords), `${who}: the five most missed`);
      for (const sign of '+-x/') {
        const own = facts.filter((f) => f.sign === sign);
        const tops = [...new Set(own.map((f) => f.top))].sort((a, b) => a - b);
        const bottoms = [...new Set(own.map((f) => f.bottom))].sort((a, b) => a - b);
        const byPair = new Map(own.map((f) => [`${f.top} ${f.bottom}`, f]));
        const expected = tops.map((t) => [String(t), ...bottoms.map((b) => cellText(byPair.get(`${t} ${b}`)))]);
        const grid = await page.$$eval(`table.grid[data-sign="${sign}"] tbody tr`,
                                       (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
        expectSame(grid, expected, `${who}: the grid of ${sign}`);
        const head = await page.$$eval(`table.grid[data-sign="${sign}"] thead th`, (ths) => ths.slice(1).map((t) => t.textContent));
        expectSame(head, bottoms.map(String), `${who}: the columns of ${sign}`);
      }
    }

    await check('the facts to reteach of the class: the five most missed in words and every cell', async () => {
      await checkFacts(`${hub.origin}/teacher/facts.html?id=${made.id}&range=all`, all, 'the class, all dates');
      await chooseRange(page, 'custom', '/facts', custom);
      const facts = expectedFacts(inRange(all, custom));
      expectSame(await page.$$eval('#most-missed li', (li) => li.map((e) => e.textContent)),
                 mostMissed(facts, 5).map(inWords), 'the class, custom dates');
    });

    await check('the facts to reteach of one pupil', async () => {
      await checkFacts(`${hub.origin}/teacher/facts.html?id=${made.id}&pupil=${encodeURIComponent(chosen)}&range=all`,
                       all.filter((r) => r.pupil === chosen), chosen);
    });

    await check('the sheets of missed facts: a page per pupil with their name and own most-missed facts', async () => {
      await page.goto(`${classUrl}&range=custom&from=${custom.from}&to=${custom.to}`);
      await waitReady(page);
      for (const answers of [false, true]) {
        await page.setChecked('#with-answers', answers);
        const href = await page.$eval('#sheets-link', (a) => a.href);
        const pdf = await page.request.get(href);
        if (pdf.status() !== 200 || pdf.headers()['content-type'] !== 'application/pdf') throw new Error(`${href}: ${pdf.status()}`);
        const folder = mkdtempSync(join(tmpdir(), 'qd-sheets-'));
        writeFileSync(join(folder, 'sheets.pdf'), await pdf.body());
        const text = execFileSync('pdftotext', ['-layout', join(folder, 'sheets.pdf'), '-'], { encoding: 'utf8' });
        const pages = text.split('\f').filter((p) => p.trim());
        const step = answers ? 2 : 1;
        expectSame(pages.length, listed.length * step, `pages with answers ${answers}`);
        listed.forEach((pupil, i) => {
          const sheet = pages[i * step];
          if (!sheet.trimStart().startsWith(pupil)) throw new Error(`page ${i * step + 1} is not ${pupil}'s: ${sheet.slice(0, 80)}`);
          const top = mostMissed(expectedFacts(inRange(all, custom).filter((r) => r.pupil === pupil)), 30);
          expectSame(problemsOfPage(sheet), top.map(({ top: t, sign, bottom }) => ({ top: t, sign, bottom })), `${pupil}'s facts`);
          if (top.length === 0 && !sheet.includes('No missed problems')) throw new Error(`${pupil}'s empty sheet says nothing`);
          if (answers) {
            const answerPage = pages[i * step + 1];
            if (!answerPage.trimStart().startsWith(pupil)) throw new Error(`${pupil}'s answers are not after the sheet`);
            expectSame(problemsOfPage(answerPage).length, top.length, `${pupil}'s answer page`);
          }
        });
      }
    });

    await check('the CSV link exports the range with the class column', async () => {
      const href = await page.$eval('#csv-link', (a) => a.href);
      const csv = await (await page.request.get(href)).text();
      const lines = csv.trim().split('\r\n');
      expectSame(lines[0], 'date,time,pupil,operation,quiz_mode,set,problems,right,score,seconds,missed,class', 'the header');
      expectSame(lines.length - 1, inRange(all, custom).length, 'the rows of the range');
    });

    await check('the keyboard alone reaches every control of each page', async () => {
      for (const url of [`${classUrl}&range=all`, `${hub.origin}/teacher/facts.html?id=${made.id}&range=week`,
                         `${hub.origin}/teacher/pupil.html?id=${made.id}&pupil=${encodeURIComponent(chosen)}&range=all`]) {
        await page.goto(url);
        await waitReady(page);
        const controls = await page.$$eval('a[href], button, input, select, textarea',
                                           (els) => els.filter((e) => e.offsetParent !== null).length);
        const reached = new Set();
        for (let i = 0; i < controls + 5; ++i) {
          await page.keyboard.press('Tab');
          const id = await page.evaluate(() => {
            const e = document.activeElement;
            if (!e || e === document.body) return null;
            return `${e.tagName}:${e.id || e.name || e.textContent.trim().slice(0, 30)}:${[...document.querySelectorAll('*')].indexOf(e)}`;
          });
          if (id) reached.add(id);
        }
        if (reached.size < controls) throw new Error(`${url}: Tab reached ${reached.size} of ${controls} controls`);
      }
    });

    await check('tables have headers, and every shaded cell says its number', async () => {
      await page.goto(`${hub.origin}/teacher/facts.html?id=${made.id}&range=all`);
      await waitReady(page);
      const bare = await page.$$eval('table', (ts) => ts.filter((t) => !t.querySelector('thead th[scope=col]') || !t.caption).length);
      if (bare) throw new Error(`${bare} tables without column headers or caption`);
      const silent = await page.$$eval('table.grid td[class^=band]', (tds) => tds.filter((td) => !/\d+% \d+\/\d+/.test(td.textContent)).length);
      if (silent) throw new Error(`${silent} shaded cells without their numbers`);
    });

    await check('on paper every page keeps its content and drops its controls', async () => {
      for (const path of [`class.html?id=${made.id}&range=all`, `facts.html?id=${made.id}&range=all`,
                          `pupil.html?id=${made.id}&pupil=${encodeURIComponent(chosen)}&range=all`]) {
        await page.goto(`${hub.origin}/teacher/${path}`);
        await waitReady(page);
        await page.emulateMedia({ media: 'print' });
        const shown = await page.$$eval('form, header.bar, button', (els) => els.filter((e) => e.offsetParent !== null).length);
        const tables = await page.$$eval('table', (ts) => ts.filter((t) => t.offsetParent !== null).length);
        await page.emulateMedia({ media: 'screen' });
        if (shown || tables === 0) throw new Error(`${path} on paper: ${shown} controls shown, ${tables} tables`);
      }
    });

    await check('a pupil\'s token and another teacher\'s session see nothing of the class', async () => {
      const host = new URL(hub.origin).hostname;
      const jones = hub.client();
      const jonesCookie = (await jones.login('Mr Jones', kPassword)).split('=');
      for (const [who, cookie, expect] of [['a pupil\'s token', ['qd_session', pupilToken], 'sign-in'],
                                           ['another teacher', jonesCookie, 'refused']]) {
        const other = await browser.newContext();
        await other.addCookies([{ name: cookie[0], value: cookie[1], domain: host, path: '/' }]);
        const stranger = await other.newPage();
        for (const path of [`class.html?id=${made.id}`, `facts.html?id=${made.id}`,
                            `pupil.html?id=${made.id}&pupil=${encodeURIComponent(pupils[0])}`]) {
          await stranger.goto(`${hub.origin}/teacher/${path}`);
          await waitReady(stranger);
          const body = await stranger.textContent('body');
          if (pupils.some((p) => body.includes(p) && !path.includes(encodeURIComponent(p)))) throw new Error(`${who} sees pupils on ${path}`);
          if (body.includes(made.code)) throw new Error(`${who} sees the join code on ${path}`);
          if (expect === 'sign-in' && !(await stranger.isVisible('#sign-in-form'))) throw new Error(`${who}: no sign-in on ${path}`);
          if (expect === 'refused' && !(await stranger.textContent('#status')).includes(`no class ${made.id}`)) {
            throw new Error(`${who}: ${path} does not say it is refused`);
          }
        }
        await other.close();
      }
    });

    await check('screenshots of the three pages at 1366x768 and 768x1024', async () => {
      mkdirSync(shots, { recursive: true });
      for (const [w, h] of [[1366, 768], [768, 1024]]) {
        await page.setViewportSize({ width: w, height: h });
        for (const [name, path] of [['class', `class.html?id=${made.id}&range=month`],
                                    ['pupil', `pupil.html?id=${made.id}&pupil=${encodeURIComponent(chosen)}&range=all`],
                                    ['facts', `facts.html?id=${made.id}&range=all`]]) {
          await page.goto(`${hub.origin}/teacher/${path}`);
          await waitReady(page);
          await page.screenshot({ path: join(shots, `${name}-${w}x${h}.png`) });
        }
      }
    });

    await check('no page said an error on its console', async () => {
      const unexpected = errors.filter((e) => !/status of 40[134]/.test(e));
      if (unexpected.length) throw new Error(unexpected.join('\n'));
    });
    await context.close();
  } finally {
    await browser.close();
    await hub.stop();
  }
  console.log(`${results.passed} passed, ${results.failed} failed`);
  process.exit(results.failed ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
