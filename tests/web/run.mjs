// The browser tests: Debian's Chromium driven by playwright-core, pages served from 127.0.0.1.
// For both builds of the page (cross-origin isolated: the Worker build; not isolated: the
// Asyncify build) the canvas must equal the headless program's shots of the same keys, a saved
// setup line must outlive a reload, and a printed worksheet's PDF must hold the text that the
// desktop's PDF printer makes of the same printer bytes; the page's printer alone is checked on a
// fixed byte stream too. No error may reach the browser console.
//
// node tests/web/run.mjs   (after scripts/web.sh has built build/web and scripts/build.sh check)
// QD_WEB_ONLY (a pattern of the case names to run), QD_WEB_DIR (default build/web), QD_BUILD_DIR (default build/check), QD_CHROMIUM (default
// chromium on PATH, else /usr/bin/chromium). Prints "N passed, N failed"; exits 1 on a failure.
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchChromium, repo } from './browser.mjs';
import { checkRunner } from './check_runner.mjs';
import { Desktop, pdfFonts, pdfInfo, pdfText, pdfWords } from './desktop.mjs';
import { serve } from './static_server.mjs';
import { expectCanvasEqualsShot } from './screen_compare.mjs';
import { bootPage, pressKeys, printoutCount, waitIdle, waitForPrintout } from './page_driver.mjs';
import { kSampleJob } from './sample_job.mjs';
import { frontEndChecks } from './front_end_checks.mjs';
import { serverChecks } from './server_checks.mjs';
import { ringChecks } from './ring_checks.mjs';
import { pageChecks, shotsFolder } from './page_checks.mjs';
import { classHubChecks } from './class_hub_checks.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const webDir = resolve(repo, process.env.QD_WEB_DIR ?? 'build/web');
const buildDir = resolve(repo, process.env.QD_BUILD_DIR ?? 'build/check');
const desktop = new Desktop({ buildDir, dataDir: join(repo, 'data') });

// --- Named cases, each failing on a throw.
// QD_WEB_ONLY=REGEX runs only the cases whose names match, while working on them.
const { results, check } = checkRunner({ onlyVariable: 'QD_WEB_ONLY', stackLines: 6 });

function expectEqual(actual, expected, what) {
  if (actual === expected) return;
  const [a, e] = [actual.split('\n'), expected.split('\n')];
  const line = a.findIndex((l, i) => l !== e[i]);
  throw new Error(`${what} differs at line ${line + 1}:\n     browser: ${JSON.stringify(a[line])}\n` +
                  `     desktop: ${JSON.stringify(e[line])}`);
}

// Console errors and uncaught exceptions of every page a context opens.
function watchConsole(context, into) {
  context.on('page', (page) => {
    page.on('console', (m) => { if (m.type() === 'error') into.push(`${page.url()}: ${m.text()}`); });
    page.on('pageerror', (e) => into.push(`${page.url()}: ${e.message}`));
  });
}

async function pdfOfLink(page, link) {
  const b64 = await page.evaluate(async (href) => {
    const bytes = new Uint8Array(await (await fetch(href)).arrayBuffer());
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }, link.href);
  const path = join(mkdtempSync(join(tmpdir(), 'qd-browser-pdf-')), link.name);
  writeFileSync(path, Buffer.from(b64, 'base64'));
  return path;
}

// Where the two PDF writers may place a word apart: cairo rounds its glyph advances a little.
const kWordPlacePt = 0.05;

// Expects the browser's PDF to read as the desktop's: the same number of pages on the same
// paper, the same text, every word at the same place on its page.
function expectSamePrintout(browserPdf, desktopPdf) {
  const [b, d] = [pdfInfo(browserPdf), pdfInfo(desktopPdf)];
  expectEqual(`${b.pages} pages, ${b.pageSize}`, `${d.pages} pages, ${d.pageSize}`, 'pages and paper');
  expectEqual(pdfText(browserPdf), pdfText(desktopPdf), 'the text of the printout');
  const [bw, dw] = [pdfWords(browserPdf), pdfWords(desktopPdf)];
  expectEqual(String(bw.length), String(dw.length), 'the number of words');
  bw.forEach((w, i) => {
    const o = dw[i];
    if (w.page !== o.page || w.text !== o.text || Math.abs(w.x - o.x) > kWordPlacePt ||
        Math.abs(w.y - o.y) > kWordPlacePt) {
      throw new Error(`word ${i + 1}: browser ${JSON.stringify(w)}, desktop ${JSON.stringify(o)}`);
    }
  });
}

// --- The page's printer on a fixed byte stream, in a page of its own.

// A layout as the printer gives it for a job it has no name for.
const unnamed = (layout) => JSON.stringify({ ...JSON.parse(layout), name: undefined });

async function printerChecks(browser, origin, consoleErrors) {
  for (const paper of ['letter', 'a4']) {
    await check(`printer: a fixed byte stream on ${paper} paper reads as the desktop's PDF`, async () => {
      const job = desktop.printedPdf(kSampleJob, paper);
      const context = await browser.newContext({ acceptDownloads: true });
      watchConsole(context, consoleErrors);
      const page = await context.newPage();
      await page.goto(`${origin}print_check.html`);
      await page.evaluate(() => window.printoutsReady);
      const loaded = () => page.evaluate(() => performance.getEntriesByType('resource')
        .map((r) => r.name).filter((n) => /pdf-lib|fontkit|\.ttf|pdf_writer/.test(n)));
      if ((await loaded()).length > 0) throw new Error(`loaded before the first print: ${await loaded()}`);
      const link = await page.evaluate(async ({ layout, bytes }) => {
        const { printJob } = await import('/print/printouts.js');
        const a = await printJob(layout, new Uint8Array(bytes));
        return a && { href: a.href, name: a.download, className: a.className, listed: !!a.closest('#printouts') };
      }, { layout: job.layout, bytes: [...kSampleJob] });
      if (!link) throw new Error('no printout listed');
      expectEqual(`${link.className} ${link.name} ${link.listed}`,
                  `printout ${JSON.parse(job.layout).name} true`, 'the link, named as the printer names the job');
      const browserPdf = await pdfOfLink(page, link);
      expectSamePrintout(browserPdf, job.pdfPath);
      const fonts = pdfFonts(browserPdf).map((f) => `${f.name.replace(/^[A-Z]{6}\+/, '')}` +
                                               `${f.embedded && f.subset && /^[A-Z]{6}\+/.test(f.name) ? '' : ' NOT AN EMBEDDED SUBSET'}`);
      expectEqual(fonts.join(' '), 'DejaVuSansMono DejaVuSansMono-Bold DejaVuSansMono-Oblique',
                  'the fonts, each embedded as a subset');
      await context.close();
    });
  }
  await check('printer: printouts are kept over a reload, numbered on or named as the printer names them', async () => {
    const context = await browser.newContext();
    watchConsole(context, consoleErrors);
    const page = await context.newPage();
    const names = () => page.evaluate(async () => {
      await window.printoutsReady;
      return [...document.querySelectorAll('a.printout')].map((a) => a.download).join(' ');
    });
    const print = () => page.evaluate(async (layout) => {
      const { printJob } = await import('/print/printouts.js');
      return (await printJob(layout, new Uint8Array([65, 12]))).download;
    }, unnamed(desktop.printedPdf(Buffer.from('A\f'), 'letter').layout));
    await page.goto(`${origin}print_check.html`);
    await print();
    await print();
    await page.reload();
    expectEqual(await names(), 'quizdrill-0002.pdf quizdrill-0001.pdf', 'the list after a reload, newest first');
    expectEqual(await print(), 'quizdrill-0003.pdf', 'the next printout');
    // A job the printer named keeps its name; a second of the same name gets a number.
    const named = JSON.stringify({ ...JSON.parse(desktop.printedPdf(Buffer.from('B\f')).layout),
                                   name: 'Addition worksheet 478.pdf' });
    const printNamed = () => page.evaluate(async (layout) => {
      const { printJob } = await import('/print/printouts.js');
      return (await printJob(layout, new Uint8Array([66, 12]))).download;
    }, named);
    expectEqual(await printNamed(), 'Addition worksheet 478.pdf', 'a named printout');
    expectEqual(await printNamed(), 'Addition worksheet 478 (2).pdf', 'the same name again');
    await context.close();
  });
}

// Deleting one printout, clearing all, and the oldest going by themselves past the limit; the
// program's own files are never touched.
async function printoutRoomChecks(browser, origin, consoleErrors) {
  await check('printer: a printout can be deleted, all cleared, and past 50 printouts the oldest go by themselves', async () => {
    const context = await browser.newContext();
    watchConsole(context, consoleErrors);
    const page = await context.newPage();
    await page.goto(`${origin}print_check.html`);
    const layout = unnamed(desktop.printedPdf(Buffer.from('A\f'), 'letter').layout);
    const print = (times) => page.evaluate(async ({ layout: l, times: n }) => {
      const { printJob } = await import('/print/printouts.js');
      for (let i = 0; i < n; i++) await printJob(l, new Uint8Array([65, 12]));
    }, { layout, times });
    const names = () => page.evaluate(async () => {
      await window.printoutsReady;
      return [...document.querySelectorAll('a.printout')].map((a) => a.download);
    });
    const kept = () => page.evaluate(() => new Promise((resolve) => {
      const open = indexedDB.open('quizdrill-printouts');
      open.onsuccess = () => {
        const all = open.result.transaction('printouts').objectStore('printouts').getAllKeys();
        all.onsuccess = () => { resolve(all.result.sort()); open.result.close(); };
      };
    }));
    await print(3);
    await page.click('button[aria-label="Delete quizdrill-0002.pdf"]');
    await page.waitForFunction(() => document.querySelectorAll('a.printout').length === 2);
    expectEqual((await names()).join(' '), 'quizdrill-0003.pdf quizdrill-0001.pdf', 'the list after a delete');
    expectEqual((await kept()).join(' '), 'quizdrill-0001.pdf quizdrill-0003.pdf', 'the printouts kept after a delete');
    await print(49);
    const full = await names();
    expectEqual(`${full.length} ${full.at(-1)} ${full[0]}`, '50 quizdrill-0003.pdf quizdrill-0052.pdf', 'past 50 printouts the oldest went');
    expectEqual(String((await kept()).length), '50', 'printouts kept past the limit');
    if (!/^50 printouts, \d+ KB/.test(await page.textContent('#room'))) throw new Error(await page.textContent('#room'));
    await page.reload();
    expectEqual(String((await names()).length), '50', 'printouts after a reload');
    await page.evaluate(async () => {
      const { clearPrintouts } = await import('/print/printouts.js');
      await clearPrintouts();
    });
    expectEqual(`${(await names()).length} ${(await kept()).length}`, '0 0', 'printouts after Clear all');
    await context.close();
  });
}

// --- The whole program in the page, in one build.

const kScreens = [
  ['the main screen', ''],
  ['the pointer after Down Down', '<Down> <Down>'],
  ['a pull-down', '<F10> <Right> <Enter>'],
  ['the setup table', '<F10> <Enter>'],
  ['a help page', '<F10> <Right> <Right> <Right> <Enter> <Enter>'],
];
const kSaveSetupLine = '<F10> <Enter> <Down> <Enter> 7 <Enter>';  // Subtract: 7 sets
// The Add line set to one set of one problem, 5+5, with one try, then that drill answered wrong.
const kShortDrill = '<F10> <Enter> <Enter> 1 <Right> 1 <Right> 1 <Right> <Right> <Right> <Right> ' +
  '<Right> 5 <Right> 5 <Right> 5 <Right> 5 <Enter> y <Esc> <Esc> <Enter> <Space> 99 <Enter> <Space> <Space>';
const kWorksheet = '<F10> <Right> <Enter> A <Enter> N 1 0 <Enter> 5 <Enter> P P';

async function programChecks(browser, origin, build, consoleErrors) {
  const context = await browser.newContext({ acceptDownloads: true });
  watchConsole(context, consoleErrors);
  const page = await context.newPage();
  const open = async (query = '') => {
    const booted = await bootPage(page, origin + query);
    if (booted.build !== build) throw new Error(`the page runs the ${booted.build} build, not ${build}`);
  };

  for (const [what, keys] of kScreens) {
    await check(`${build}: ${what} equals the headless shot`, async () => {
      const shots = desktop.shots(desktop.workingFolder(), keys);
      await open();
      await pressKeys(page, keys);
      await waitIdle(page);
      await expectCanvasEqualsShot(page, shots, what);
    });
  }

  await check(`${build}: a saved setup line is still there after a reload`, async () => {
    const dir = desktop.workingFolder();
    desktop.headless(dir, kSaveSetupLine);
    const shots = desktop.shots(dir, '<F10> <Enter>');
    const savedFile = readFileSync(join(dir, 'QUIZDRIL.DAT')).toString('latin1');
    await open();
    await pressKeys(page, kSaveSetupLine);
    await waitIdle(page);
    // Files are stored within a second of their close: the stored setup file must become the one
    // the desktop program wrote, byte for byte.
    await page.waitForFunction(async (want) => {
      const file = (await window.quizdrill.files())['QUIZDRIL.DAT'];
      return file && String.fromCharCode(...file) === want;
    }, savedFile, { timeout: 5000, polling: 100 });
    await open();
    await pressKeys(page, '<F10> <Enter>');
    await waitIdle(page);
    await expectCanvasEqualsShot(page, shots, 'the setup table after the reload');
  });

  // The Worker build prints on the paper of the codes (Letter without any), the Asyncify build on
  // the paper the page's address asks for.
  const paper = build === 'worker' ? 'letter' : 'a4';
  await check(`${build}: a worksheet printed on ${paper} reads as the desktop's PDF of its printer bytes`, async () => {
    await open(paper === 'a4' ? '?paper=a4' : '');
    const before = await printoutCount(page);
    await pressKeys(page, kWorksheet);
    await waitIdle(page);
    const link = await waitForPrintout(page, { before });
    if (!/^\d{4}-\d\d-\d\d \d\d\.\d\d Addition worksheet \d{3}\.pdf$/.test(link.name)) {
      throw new Error(`the printout is named "${link.name}", not for the worksheet it holds`);
    }
    const bytes = Buffer.from(link.printerBytes);
    if (bytes.length < 500) throw new Error(`a worksheet of only ${bytes.length} printer bytes`);
    const job = desktop.printedPdf(bytes, paper);
    const browserPdf = await pdfOfLink(page, link);
    expectSamePrintout(browserPdf, job.pdfPath);
    const pages = pdfInfo(browserPdf).pages;
    if (pages !== 3) throw new Error(`${pages} pages, not two sheets and the answer sheet`);
  });
  // Last, as it changes the Add line of the stored setup.
  await check(`${build}: a finished drill is recorded in RESULTS.CSV as the desktop records it`, async () => {
    const dir = desktop.workingFolder();
    desktop.headless(dir, kShortDrill);
    // The clock differs: the rows must agree in everything else.
    const withoutClock = (csv) => csv.split('\r\n').map((row) => row.split(',').slice(2).join(',')).join('\r\n');
    const want = withoutClock(readFileSync(join(dir, 'RESULTS.CSV')).toString('latin1'));
    await open();
    await pressKeys(page, kShortDrill);
    await waitIdle(page);
    await page.waitForFunction(async () => !!(await window.quizdrill.files())['RESULTS.CSV'],
      null, { timeout: 5000, polling: 100 });
    const stored = await page.evaluate(async () => [...(await window.quizdrill.files())['RESULTS.CSV']]);
    const got = withoutClock(String.fromCharCode(...stored));
    if (got !== want) throw new Error(`RESULTS.CSV holds\n${got}\nnot\n${want}`);
  });
  await context.close();
}

async function main() {
  await serverChecks(check);
  await ringChecks(check);
  const browser = await launchChromium();
  const consoleErrors = [];
  const roots = [webDir, join(here, 'pages')];
  const isolated = await serve(roots, { isolated: true });
  const plain = await serve(roots, { isolated: false });
  try {
    if (!existsSync(join(webDir, 'print', 'printouts.js'))) {
      await check('the page is built', () => { throw new Error(`no ${webDir}/print: run scripts/web.sh`); });
    } else {
      await printerChecks(browser, plain.url, consoleErrors);
      await printoutRoomChecks(browser, plain.url, consoleErrors);
    }
    if (existsSync(join(webDir, 'index.html'))) {
      await programChecks(browser, isolated.url, 'worker', consoleErrors);
      await programChecks(browser, plain.url, 'asyncify', consoleErrors);
      for (const [origin, build] of [[isolated.url, 'worker'], [plain.url, 'asyncify']]) {
        await frontEndChecks({ browser, origin, build, check, watchConsole, consoleErrors, desktop });
        await pageChecks({ browser, origin, build, check, watchConsole, consoleErrors, desktop, webDir,
                           shotsDir: shotsFolder(repo) });
      }
      if (existsSync(join(buildDir, 'quizdrill-hub'))) {
        await classHubChecks({ browser, check, buildDir, webDir, plainOrigin: plain.url });
      } else {
        await check('the class hub is built', () => { throw new Error(`no ${buildDir}/quizdrill-hub`); });
      }
    } else {
      await check('the page is built', () => { throw new Error(`no ${webDir}/index.html: run scripts/web.sh`); });
    }
    await check('no error in the browser console', () => {
      if (consoleErrors.length > 0) throw new Error(consoleErrors.join('\n'));
    });
  } finally {
    await browser.close();
    isolated.close();
    plain.close();
  }
  console.log(`${results.passed} passed, ${results.failed} failed`);
  process.exit(results.failed > 0 ? 1 : 0);
}

main().catch((e) => {
  console.log(`FAIL the browser tests could not run: ${e?.stack ?? e}`);
  console.log(`${results.passed} passed, ${results.failed + 1} failed`);
  process.exit(1);
});
