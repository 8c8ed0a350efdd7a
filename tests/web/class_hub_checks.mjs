// Pupils of one class on a real quizdrill-hub, in Chromium, for both builds of the page: two
// pupils in two browser contexts join the class (the code, then a name from the class list, by
// mouse and by keyboard), each finishes a drill; one goes offline, finishes two more, and is
// reloaded while the hub still cannot be reached; once it can, the hub holds every row exactly
// once, with the right names and problems asked. The page says how many results wait meanwhile.
// Whether the hub serves it each page knows from the page's own answer, asking nothing more.
import { spawn, spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { pressKeys, waitIdle } from './page_driver.mjs';

const kPassword = 'correct horse';
// The Add line set to one set of one problem, 5+5, with one try (as the other browser tests do).
const kOneProblemSetup = '<F10> <Enter> <Enter> 1 <Right> 1 <Right> 1 <Right> <Right> <Right> <Right> ' +
  '<Right> 5 <Right> 5 <Right> 5 <Right> 5 <Enter> y <Esc> <Esc>';
// That drill answered right, and back on the main screen.
const kDrill = '<Enter> <Space> 1 0 <Space>';
// What a browser says when the network is away: expected here, not a fault of the page.
const kNetworkError = /Failed to load resource|ERR_INTERNET_DISCONNECTED|ERR_FAILED|Failed to fetch/;

// quizdrill-hub serving `webDir` from a folder of its own on a free port, with one teacher.
async function startHub(buildDir, webDir) {
  const binary = join(buildDir, 'quizdrill-hub');
  const folder = mkdtempSync(join(tmpdir(), 'quizdrill-hub-'));
  const added = spawnSync(binary, ['teacher', 'add', 'Ms Smith', '--password-stdin', '--folder', folder],
                          { input: `${kPassword}\n`, encoding: 'utf8' });
  if (added.status !== 0) throw new Error(`teacher add: ${added.stderr}`);
  const hub = spawn(binary, ['serve', '--folder', folder, '--port', '0', '--web', webDir],
                    { stdio: ['ignore', 'pipe', 'pipe'] });
  const url = await new Promise((resolve, reject) => {
    let out = '';
    hub.stdout.on('data', (chunk) => {
      out += chunk;
      const serving = /serving on (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (serving) resolve(serving[1]);
    });
    hub.on('exit', (code) => reject(new Error(`the hub ended (${code}): ${out}`)));
    setTimeout(() => reject(new Error(`the hub did not start: ${out}`)), 20_000);
  });
  return { url, stop: () => { hub.kill('SIGTERM'); rmSync(folder, { recursive: true, force: true }); } };
}

// The teacher's side, over the API: a class with a list, its rows.
async function teacherOf(url) {
  const origin = url.replace(/\/$/, '');
  const login = await fetch(new URL('/api/login', url), {
    method: 'POST', headers: { 'Content-Type': 'application/json', Origin: origin },
    body: JSON.stringify({ name: 'Ms Smith', password: kPassword }),
  });
  if (login.status !== 200) throw new Error(`login: ${login.status}`);
  const cookie = login.headers.get('set-cookie').split(';')[0];
  const call = async (method, path, body) => {
    const answer = await fetch(new URL(path, url), {
      method, headers: { 'Content-Type': 'application/json', Origin: origin, Cookie: cookie },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    if (answer.status >= 300) throw new Error(`${method} ${path}: ${answer.status}`);
    return answer.json();
  };
  return {
    async addClass(name, pupils) {
      const made = await call('POST', '/api/classes', { name });
      await call('PUT', `/api/classes/${made.id}/roster`, { pupils });
      return made;
    },
    rows: async (id) => (await call('GET', `/api/classes/${id}/results?asked=true`)).rows,
  };
}

// A page of the hub, not cross-origin isolated for the Asyncify build: the isolation headers
// taken off every answer.
async function hubContext(browser, build, errors) {
  const context = await browser.newContext();
  context.on('page', (page) => {
    page.on('console', (m) => { if (m.type() === 'error' && !kNetworkError.test(m.text())) errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(e.message));
  });
  if (build === 'asyncify') {
    await context.route((url) => url.pathname === '/' || url.pathname.endsWith('.html'), async (route) => {
      let response;
      try {
        response = await route.fetch();
      } catch {
        await route.abort();  // offline
        return;
      }
      const headers = { ...response.headers() };
      delete headers['cross-origin-opener-policy'];
      delete headers['cross-origin-embedder-policy'];
      await route.fulfill({ response, headers });
    });
  }
  return context;
}

async function started(page, build) {
  await page.waitForFunction(() => window.quizdrill?.firstFrame, null, { timeout: 20_000 });
  const running = await page.evaluate(async () => {
    await window.quizdrill.firstFrame;
    return window.quizdrill.build;
  });
  if (running !== build) throw new Error(`the page runs the ${running} build, not ${build}`);
}

// Joins as `pupil`: the code typed, the name clicked, or picked with Tab and Enter.
async function joinAs(page, url, code, pupil, { byKeyboard }) {
  await page.goto(url, { waitUntil: 'load' });
  await page.locator('#class-code').waitFor({ timeout: 20_000 });
  if (byKeyboard) {
    await page.keyboard.type(code.toLowerCase());
    await page.keyboard.press('Enter');
    await page.getByRole('button', { name: 'Ann', exact: true }).waitFor();
    for (let i = 0; !(await page.evaluate((p) => document.activeElement?.textContent === p, pupil)); i++) {
      if (i > 10) throw new Error(`Tab never reached ${pupil}`);
      await page.keyboard.press('Tab');
    }
    await page.keyboard.press('Enter');
  } else {
    await page.locator('#class-code').fill(code);
    await page.getByRole('button', { name: 'Next' }).click();
    await page.getByRole('button', { name: pupil, exact: true }).click();
  }
}

async function waitFor(what, test, timeoutMs = 30_000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const last = await test();
    if (last === true) return;
    if (Date.now() > until) throw new Error(`${what}: ${JSON.stringify(last)}`);
    await new Promise((resolve) => setTimeout(resolve, 200));
  }
}

function expectRowsOnce(rows, counts) {
  const ids = new Set(rows.map((r) => r.id));
  if (ids.size !== rows.length) throw new Error(`a row twice: ${JSON.stringify(rows.map((r) => r.id))}`);
  for (const [pupil, count] of Object.entries(counts)) {
    const theirs = rows.filter((r) => r.pupil === pupil);
    if (theirs.length !== count) throw new Error(`${pupil} has ${theirs.length} rows, not ${count}`);
  }
  for (const row of rows) {
    const asked = row.asked?.map((p) => ({ top: p.top, sign: p.sign, bottom: p.bottom, answer: p.answer,
                                           tries: p.tries, right: p.right, timed: typeof p.seconds === 'number' }));
    const want = [{ top: 5, sign: '+', bottom: 5, answer: 10, tries: 1, right: true, timed: true }];
    if (JSON.stringify(asked) !== JSON.stringify(want)) throw new Error(`asked ${JSON.stringify(row.asked)}`);
  }
}

// The page's RESULTS.CSV as the browser keeps it (UTF-8).
async function resultsCsv(page) {
  await waitFor('RESULTS.CSV kept', () => page.evaluate(async () => !!(await window.quizdrill.files())['RESULTS.CSV']));
  const bytes = await page.evaluate(async () => [...(await window.quizdrill.files())['RESULTS.CSV']]);
  return new TextDecoder().decode(new Uint8Array(bytes));
}

// The HEAD requests a context's pages make: a page asks one only where a service worker's script
// answered it (index.html), so none on these starts.
function headsAsked(context) {
  const heads = [];
  context.on('request', (request) => { if (request.method() === 'HEAD') heads.push(request.url()); });
  return () => {
    if (heads.length) throw new Error(`the page asked ${heads.join(', ')} to know whether the hub serves it`);
  };
}

// A page no hub serves: the name field beside the screen, remembered, names the pupil in
// RESULTS.CSV from the next start.
async function plainPageChecks({ browser, check, plainOrigin }) {
  await check('asyncify: the plain page\'s name field is remembered and names the rows; it asks no HEAD to know it is no hub\'s', async () => {
    const context = await browser.newContext();
    const noHeads = headsAsked(context);
    const page = await context.newPage();
    await page.goto(plainOrigin, { waitUntil: 'load' });
    await started(page, 'asyncify');
    await page.locator('#pupil-name').fill('Zoë');
    await page.locator('#pupil-name').dispatchEvent('change');
    await page.reload({ waitUntil: 'load' });
    await started(page, 'asyncify');
    const kept = await page.locator('#pupil-name').inputValue();
    if (kept !== 'Zoë') throw new Error(`the field says ${kept} after a reload`);
    if (await page.locator('#pupil-form').count() > 0) throw new Error('a plain page asks for a class');
    noHeads();
    await pressKeys(page, `${kOneProblemSetup} ${kDrill}`);
    const csv = await resultsCsv(page);
    if (!csv.includes(',Zoë,Add,1,1,1,1,100.0,,,5+5:1,')) throw new Error(`RESULTS.CSV holds ${csv}`);
    await context.close();
  });
}

export async function classHubChecks({ browser, check, buildDir, webDir, plainOrigin }) {
  await plainPageChecks({ browser, check, plainOrigin });
  const hub = await startHub(buildDir, webDir);
  try {
    const teacher = await teacherOf(hub.url);
    for (const build of ['worker', 'asyncify']) {
      const errors = [];
      const made = await teacher.addClass(`4B ${build}`, ['Ann', 'Bob']);
      const ann = await (await hubContext(browser, build, errors)).newPage();
      const bobContext = await hubContext(browser, build, errors);
      const noHeads = headsAsked(bobContext);
      const bob = await bobContext.newPage();
      const hubRows = () => teacher.rows(made.id);

      await check(`${build}: two pupils join the class and each drill reaches the hub`, async () => {
        await joinAs(ann, hub.url, made.code, 'Ann', { byKeyboard: false });
        await joinAs(bob, hub.url, made.code, 'Bob', { byKeyboard: true });
        for (const page of [ann, bob]) {
          await started(page, build);
          // The first key after the name is the program's: F10 opens its menu.
          await pressKeys(page, `${kOneProblemSetup} ${kDrill}`);
        }
        await waitFor('the rows at the hub', async () => (await hubRows()).length === 4 || await hubRows());
        expectRowsOnce(await hubRows(), { Ann: 2, Bob: 2 });
        const csv = await resultsCsv(ann);
        if (!csv.includes(',Ann,Add,1,total,1,1,100.0,,,5+5:1,Upper 5-5 Lower 5-5\r\n')) {
          throw new Error(`the browser's RESULTS.CSV holds ${csv}`);
        }
        const change = await ann.locator('#change-pupil').textContent();
        if (change !== 'Not Ann? Change pupil') throw new Error(`the pupil line says ${change}`);
      });

      await check(`${build}: the hub's page knew it from its own answer, without a HEAD`, () => noHeads());

      await check(`${build}: rows finished offline and kept over a reload reach the hub once`, async () => {
        await bobContext.setOffline(true);
        await pressKeys(bob, `${kDrill} ${kDrill}`);
        await waitFor('the waiting line', async () =>
          (await bob.locator('#outbox-line').textContent()) === '4 results waiting to be sent' ||
          await bob.locator('#outbox-line').textContent());
        // Reloaded while the hub still cannot be reached: the rows wait in the browser.
        await bobContext.route('**/api/results', (route) => route.abort());
        await bobContext.setOffline(false);
        await bob.reload({ waitUntil: 'load' });
        await started(bob, build);
        await waitFor('the waiting line after the reload', async () =>
          (await bob.locator('#outbox-line').textContent()) === '4 results waiting to be sent' ||
          await bob.locator('#outbox-line').textContent());
        if ((await hubRows()).length !== 4) throw new Error('a row went while the hub was away');
        // The hub is back: the rows go, each once.
        await bobContext.unroute('**/api/results');
        await bobContext.setOffline(true);
        await bobContext.setOffline(false);
        await waitFor('all rows at the hub', async () => (await hubRows()).length === 8 || (await hubRows()).length);
        await waitIdle(bob);
        expectRowsOnce(await hubRows(), { Ann: 2, Bob: 6 });
        await waitFor('the waiting line gone', async () => bob.locator('#outbox-line').isHidden());
        // A further reload sends nothing again.
        await bob.reload({ waitUntil: 'load' });
        await started(bob, build);
        await new Promise((resolve) => setTimeout(resolve, 1000));
        expectRowsOnce(await hubRows(), { Ann: 2, Bob: 6 });
      });

      await check(`${build}: no error in the console of the class's pages`, () => {
        if (errors.length > 0) throw new Error(errors.join('\n'));
      });
      await ann.context().close();
      await bobContext.close();
    }
  } finally {
    hub.stop();
  }
}
