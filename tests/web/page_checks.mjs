// The page around the program, in one build: the keys below the screen and the focus, the end
// and a failed start, the paper, the keypad on a touch screen, and the start without the network.
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { createPageServer } from '../../web/serve.mjs';
import { expectCanvasEqualsShot } from './screen_compare.mjs';
import { bootPage, pressKeys, printoutCount, waitForPrintout, waitIdle } from './page_driver.mjs';
import { pdfInfo } from './desktop.mjs';

function expect(ok, what) {
  if (!ok) throw new Error(what);
}

const keysHanded = (page) => page.evaluate(() => window.quizdrill.keysHanded);
const kWorksheet = '<F10> <Right> <Enter> A <Enter> N 1 0 <Enter> 5 <Enter> P P';
const kSaveSetupLine = '<F10> <Enter> <Down> <Enter> 7 <Enter> Y';
// The Add line set to one set of one problem, 5+5, with one try, then that drill answered wrong.
const kShortDrill = '<F10> <Enter> <Enter> 1 <Right> 1 <Right> 1 <Right> <Right> <Right> <Right> ' +
  '<Right> 5 <Right> 5 <Right> 5 <Right> 5 <Enter> y <Esc> <Esc> <Enter> <Space> 99 <Enter> <Space> <Space>';
const kTapKeys = {
  '<Enter>': 'Enter', '<Esc>': 'Escape', '<Space>': ' ', '<BS>': 'Backspace', '<Up>': 'ArrowUp',
  '<Down>': 'ArrowDown', '<Left>': 'ArrowLeft', '<Right>': 'ArrowRight', '<F1>': 'F1', '<F10>': 'F10',
};

// Types a key script with taps on the page's keypad alone, each key once the program took the one
// before; letters other than Y and N from the letters panel.
async function tapKeys(page, script) {
  for (const token of script.split(/\s+/).filter(Boolean)) {
    const keys = kTapKeys[token] ? [kTapKeys[token]] : [...token].map((c) => c.toUpperCase());
    for (const key of keys) {
      const button = page.locator(`#keypad button.key[data-key="${key}"]:visible`).first();
      if (!(await button.count())) {
        const panel = (await page.locator('#keypad-letters:visible').count()) ? '#keypad-letters' : '.keypad-back';
        await page.tap(panel);
      }
      await page.locator(`#keypad button.key[data-key="${key}"]:visible`).first().tap();
      await waitIdle(page);
    }
  }
}

async function storedText(page, name) {
  return page.evaluate(async (n) => {
    const file = (await window.quizdrill.files())[n];
    return file ? String.fromCharCode(...file) : null;
  }, name);
}

export async function pageChecks({ browser, origin, build, check, watchConsole, consoleErrors, desktop, webDir, shotsDir }) {
  const freshPage = async (options = {}) => {
    const context = await browser.newContext({ acceptDownloads: true, ...options });
    watchConsole(context, consoleErrors);
    const page = await context.newPage();
    const booted = await bootPage(page, origin);
    expect(booted.build === build, `the page runs the ${booted.build} build, not ${build}`);
    return { context, page };
  };

  await check(`${build}: the F10, F1 and Esc buttons below the screen are those keys, and the keys go back to the screen after a click on Mute`, async () => {
    const menu = desktop.shots(desktop.workingFolder(), '<Space> <F10> <Down>');
    const help = desktop.shots(desktop.workingFolder(), '<Space> <F10> <Down> <Esc> <F1>');
    const { context, page } = await freshPage();
    await waitIdle(page);
    const before = await keysHanded(page);
    await page.click('#mute');
    expect(await page.evaluate(() => document.activeElement?.id) === 'screen', 'the screen has the keys again');
    await page.keyboard.press(' ');
    await waitIdle(page);
    expect(await page.isChecked('#mute'), 'the Space after the click went to the checkbox');
    expect(await keysHanded(page) === before + 1, 'the Space after the click did not reach the program');
    await page.click('#keypad button[data-key="F10"]');
    await waitIdle(page);
    await page.keyboard.press('ArrowDown');
    await waitIdle(page);
    await expectCanvasEqualsShot(page, menu, 'the menu after the F10 button');
    await page.click('#keypad button[data-key="Escape"]');
    await waitIdle(page);
    await page.click('#keypad button[data-key="F1"]');
    await waitIdle(page);
    await expectCanvasEqualsShot(page, help, 'help after the Esc and F1 buttons');
    expect(await page.evaluate(() => document.activeElement?.id) === 'screen', 'the buttons leave the keys with the screen');
    await context.close();
  });

  await check(`${build}: the help page on files says where the files and printouts are in the browser`, async () => {
    const dir = desktop.workingFolder();
    const help = readFileSync(join(webDir, 'QUIZDRIL.HLP'));
    expect(help.includes('In the browser, QUIZ DRILL keeps its files in the browser itself'), 'the browser\'s help file');
    writeFileSync(join(dir, 'QUIZDRIL.HLP'), help);
    const keys = '<F10> <Right> <Right> <Right> <Enter> K';
    const shots = desktop.shots(dir, keys);
    const { context, page } = await freshPage();
    await pressKeys(page, keys);
    await waitIdle(page);
    await expectCanvasEqualsShot(page, shots, 'the help page on files');
    await context.close();
  });

  await check(`${build}: Esc Y ends the program with a line that says so, keys are ignored, and it starts again`, async () => {
    const shots = desktop.shots(desktop.workingFolder(), '');
    const { context, page } = await freshPage();
    await pressKeys(page, '<Esc>');
    await page.keyboard.press('y');
    await page.waitForSelector('#ended:not([hidden])', { timeout: 10_000 });
    expect((await page.textContent('#ended')).includes('QUIZ DRILL has ended'), await page.textContent('#ended'));
    await page.keyboard.press('ArrowDown');
    await page.click('#start-again');
    await page.waitForFunction(() => window.quizdrill?.firstFrame);
    await page.evaluate(() => window.quizdrill.firstFrame);
    await waitIdle(page);
    await expectCanvasEqualsShot(page, shots, 'the main screen after a new start');
    expect(await page.isHidden('#ended'), 'the end line is gone');
    await context.close();
  });

  // A file of the start that does not come: the failed-start line says which, and Try again
  // starts the program once it comes.
  const missing = [{ file: `quizdrill-${build}.wasm`, says: `the file quizdrill-${build}\\.wasm did not load \\(404` }];
  if (build === 'asyncify') missing.push({ file: 'page_program.js', says: 'its code did not load \\(the file page_program\\.js did not load\\)' });
  for (const { file, says } of missing) {
    await check(`${build}: a missing ${file} says what failed, with a button to try again`, async () => {
      const context = await browser.newContext();
      const page = await context.newPage();
      const address = new RegExp(`/${file.replace('.', '\\.')}$`);
      await page.route(address, (route) => route.fulfill({ status: 404, body: 'not found' }));
      await page.goto(origin);
      await page.waitForSelector('#load-failed:not([hidden])', { timeout: 20_000 });
      const text = await page.textContent('#load-failed');
      expect(new RegExp(`could not start: ${says}`).test(text), text);
      expect(await page.isVisible('#try-again'), 'a Try again button');
      await page.unroute(address);
      await page.click('#try-again');
      await page.waitForFunction(() => window.quizdrill?.firstFrame);
      await page.evaluate(() => window.quizdrill.firstFrame);
      await context.close();
    });
  }

  await check(`${build}: the printouts' code is not waited for: the first frame comes while it is held back`, async () => {
    const context = await browser.newContext();
    watchConsole(context, consoleErrors);
    const page = await context.newPage();
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    let asked = false;
    await page.route(/\/print\/printouts\.js$/, async (route) => {
      asked = true;
      await held;
      await route.continue();
    });
    await bootPage(page, origin);
    release();
    await page.waitForFunction(() => /^0 printouts, /.test(document.getElementById('room').textContent), null, { timeout: 10_000 });
    expect(asked, 'the printouts\' code was asked for once the program was up');
    await context.close();
  });

  // The Asyncify build's program starts from the page's head: its first screen must not wait for
  // the page's own module, which is not even asked for before it, and the files the browser kept
  // must still be the ones its first keys see, though they come through that module.
  if (build === 'asyncify') {
    await check('asyncify: the page\'s module is asked for once the first screen is up, the screen comes while it is held back, and the first keys see the setup the browser kept', async () => {
      const dir = desktop.workingFolder();
      desktop.headless(dir, kSaveSetupLine);
      const shots = desktop.shots(dir, '<F10> <Enter>');
      const savedFile = readFileSync(join(dir, 'QUIZDRIL.DAT')).toString('latin1');
      // No service worker, so that the page's module comes from the server, where it is held.
      const { context, page } = await freshPage({ serviceWorkers: 'block' });
      await pressKeys(page, kSaveSetupLine);
      await page.waitForFunction(async (want) => {
        const file = (await window.quizdrill.files())['QUIZDRIL.DAT'];
        return file && String.fromCharCode(...file) === want;
      }, savedFile, { timeout: 5000, polling: 100 });
      let release;
      const held = new Promise((resolve) => { release = resolve; });
      await page.route(/\/main\.js$/, async (route) => {
        await held;
        await route.continue();
      });
      await page.reload({ waitUntil: 'commit' });
      await page.waitForFunction(() => performance.getEntriesByName('quizdrill-first-frame').length > 0, null,
                                 { timeout: 20_000 });
      expect(await page.evaluate(() => window.quizdrill === undefined), 'the page\'s module had run before the first frame');
      release();
      await page.waitForFunction(() => window.quizdrill?.firstFrame, null, { timeout: 20_000 });
      const [asked, firstFrame] = await page.evaluate(() => [
        performance.getEntriesByName(new URL('main.js', location.href).href)[0]?.startTime,
        performance.getEntriesByName('quizdrill-first-frame')[0].startTime]);
      expect(asked >= firstFrame, `main.js asked for at ${asked} ms, the first frame at ${firstFrame} ms`);
      await pressKeys(page, '<F10> <Enter>');
      await expectCanvasEqualsShot(page, shots, 'the setup table kept in the browser');
      await context.close();
    });
  }

  await check(`${build}: Letter and A4 chosen beside the printouts give their page sizes, and the choice is remembered`, async () => {
    const { context, page } = await freshPage();
    for (const paper of ['a4', 'letter']) {
      await page.selectOption('#paper', paper);
      expect(await page.evaluate(() => document.activeElement?.id) === 'screen', 'the screen has the keys again');
      const before = await printoutCount(page);
      await pressKeys(page, kWorksheet);
      await waitIdle(page);
      const link = await waitForPrintout(page, { before });
      const path = join(mkdtempSync(join(tmpdir(), 'qd-paper-')), 'sheet.pdf');
      const b64 = await page.evaluate(async (href) => {
        const bytes = new Uint8Array(await (await fetch(href)).arrayBuffer());
        let s = '';
        for (const b of bytes) s += String.fromCharCode(b);
        return btoa(s);
      }, link.href);
      writeFileSync(path, Buffer.from(b64, 'base64'));
      const want = pdfInfo(desktop.printedPdf(Buffer.from(link.printerBytes), paper).pdfPath).pageSize;
      expect(pdfInfo(path).pageSize === want, `${paper}: ${pdfInfo(path).pageSize}, not ${want}`);
      await pressKeys(page, '<Esc> <Esc> <Esc>');
    }
    await page.selectOption('#paper', 'a4');
    // Read once the page is set up (the program is started after the paper's choice is read): the
    // Asyncify build sets up the rest of the page only after the program's first screen.
    await page.reload();
    await page.waitForFunction(() => window.quizdrill?.firstFrame, null, { timeout: 20_000 });
    await waitIdle(page);
    expect(await page.inputValue('#paper') === 'a4', 'A4 is remembered');
    await context.close();
  });

  await check(`${build}: with taps alone on a 412x915 touch screen: the setup editor, a drill to its end and a worksheet`, async () => {
    const dir = desktop.workingFolder();
    desktop.headless(dir, `${kSaveSetupLine} <Esc> <Esc> ${kWorksheet} <Esc> <Esc> <Esc> ${kShortDrill}`);
    const want = (name) => readFileSync(join(dir, name)).toString('latin1');
    const withoutClock = (csv) => csv.split('\r\n').map((row) => row.split(',').slice(2).join(',')).join('\r\n');
    const { context, page } = await freshPage({ viewport: { width: 412, height: 915 }, hasTouch: true, isMobile: true });
    expect(await page.isVisible('#keypad button.key[data-key="Enter"]'), 'the keypad is open on a touch screen');
    const small = await page.evaluate(() => [...document.querySelectorAll('#keypad button')]
      .filter((b) => b.offsetParent).map((b) => b.getBoundingClientRect())
      .filter((r) => r.width < 48 || r.height < 48).length);
    expect(small === 0, `${small} keys smaller than 48 CSS pixels`);
    const frame = await page.locator('#frame').boundingBox();
    const pad = await page.locator('#keypad').boundingBox();
    expect(frame.x >= 0 && frame.x + frame.width <= 412.5 && frame.y + frame.height <= pad.y + 1 && pad.y + pad.height <= 915.5,
           `the screen ${JSON.stringify(frame)} and the keypad ${JSON.stringify(pad)} do not both fit`);
    await page.screenshot({ path: join(shotsDir, `${build}-412x915-main.png`) });
    await tapKeys(page, kSaveSetupLine);
    await page.screenshot({ path: join(shotsDir, `${build}-412x915-setup.png`) });
    await tapKeys(page, '<Esc> <Esc>');
    const before = await printoutCount(page);
    await tapKeys(page, kWorksheet);
    const link = await waitForPrintout(page, { before });
    expect(/Addition worksheet/.test(link.name), link.name);
    await page.screenshot({ path: join(shotsDir, `${build}-412x915-printed.png`), fullPage: true });
    await tapKeys(page, `<Esc> <Esc> <Esc> ${kShortDrill}`);
    await page.waitForFunction(async () => !!(await window.quizdrill.files())['RESULTS.CSV'], null, { timeout: 5000 });
    expect(await storedText(page, 'QUIZDRIL.DAT') === want('QUIZDRIL.DAT'), 'the setup saved with taps is the desktop\'s');
    expect(withoutClock(await storedText(page, 'RESULTS.CSV')) === withoutClock(want('RESULTS.CSV')), 'the drill\'s results');
    await page.screenshot({ path: join(shotsDir, `${build}-412x915-drill.png`) });
    await context.close();
  });

  await check(`${build}: at 1366x768 the screen, its keys and the notes fit side by side`, async () => {
    const { context, page } = await freshPage({ viewport: { width: 1366, height: 768 } });
    const frame = await page.locator('#frame').boundingBox();
    const keys = await page.locator('#keypad').boundingBox();
    const aside = await page.locator('aside').boundingBox();
    expect(frame.width >= 900 && frame.y + frame.height <= keys.y + 1 && keys.y + keys.height <= 768 && frame.x + frame.width <= aside.x,
           `screen ${JSON.stringify(frame)}, keys ${JSON.stringify(keys)}, notes ${JSON.stringify(aside)}`);
    expect(await page.isHidden('#keypad button.key[data-key="Enter"]'), 'no keypad on a mouse device until asked');
    await page.click('#keypad-toggle');
    expect(await page.isVisible('#keypad button.key[data-key="Enter"]'), 'the Keypad button opens it');
    const opened = await page.locator('#frame').boundingBox();
    const pad = await page.locator('#keypad').boundingBox();
    expect(opened.x + opened.width <= pad.x + 1 && pad.x + pad.width <= aside.x + 1 && opened.y + opened.height <= 768,
           `with the keypad beside it: screen ${JSON.stringify(opened)}, keypad ${JSON.stringify(pad)}`);
    await page.screenshot({ path: join(shotsDir, `${build}-1366x768.png`) });
    await context.close();
  });

  await check(`${build}: after one visit the page starts with the server stopped and offline; a new version is taken at the next start`, async () => {
    const site = mkdtempSync(join(tmpdir(), 'qd-offline-'));
    cpSync(webDir, site, { recursive: true });
    const server = createPageServer({ roots: [site], isolated: build === 'worker' });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const port = server.address().port;
    const url = `http://127.0.0.1:${port}/`;
    const stop = () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    });
    // Not watched for console errors: offline, the page's probes of the network fail, as they should.
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await bootPage(page, url);
      await page.evaluate(async () => {
        await window.quizdrill.offline;
        await navigator.serviceWorker.ready;
      });
      await page.close();
      await stop();
      await context.setOffline(true);
      const offline = await context.newPage();
      const booted = await bootPage(offline, url);
      expect(booted.build === build, `offline: the ${booted.build} build`);
      await pressKeys(offline, '<F10> <Enter>');
      await waitIdle(offline);
      await offline.close();
      // A new build on the server: another page and another digest in its service worker.
      writeFileSync(join(site, 'index.html'), readFileSync(join(site, 'index.html'), 'utf8').replace('<main>', '<main data-version="2">'));
      writeFileSync(join(site, 'sw.js'), readFileSync(join(site, 'sw.js'), 'utf8').replace(/const kVersion = '[^']*'/, "const kVersion = 'second'"));
      for (const copy of ['index.html.br', 'index.html.gz', 'sw.js.br', 'sw.js.gz']) rmSync(join(site, copy));
      await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
      await context.setOffline(false);
      const next = await context.newPage();
      await bootPage(next, url);
      expect(await next.evaluate(() => !document.querySelector('main[data-version]')), 'the old build still serves this start');
      await next.waitForSelector('#update:not([hidden])', { timeout: 15_000 });
      expect((await next.textContent('#update')).includes('A new version is ready'), await next.textContent('#update'));
      await Promise.all([next.waitForNavigation(), next.click('#reload')]);
      await next.waitForFunction(() => document.querySelector('main[data-version="2"]'), null, { timeout: 15_000 });
      await next.waitForFunction(() => window.quizdrill?.firstFrame);
      await next.evaluate(() => window.quizdrill.firstFrame);
    } finally {
      await context.close();
      await stop().catch(() => {});
    }
  });
}

export function shotsFolder(repo) {
  const dir = join(repo, 'build', 'web-shots');
  mkdirSync(dir, { recursive: true });
  return dir;
}
