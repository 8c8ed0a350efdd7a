// The browser front end's own behaviour, in one build: the PC's key repeat, the browser's actions
// for the program's keys prevented, the files panel (upload and download), a browser out of room
// for files (DISK FULL, the stored file kept) and a browser that keeps no files at all.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

import { expectCanvasEqualsShot } from './screen_compare.mjs';
import { bootPage, pressKeys, waitIdle } from './page_driver.mjs';

const kSaveSetupLine = '<F10> <Enter> <Down> <Enter> 7 <Enter>';  // Subtract: 7 sets

const keysHanded = (page) => page.evaluate(() => window.quizdrill.keysHanded);
const storedFile = (page, name) => page.evaluate(async (n) => {
  const file = (await window.quizdrill.files())[n];
  return file ? [...file] : null;
}, name);

function expect(ok, what) {
  if (!ok) throw new Error(what);
}

// The PC's key repeat: the first after half a second, then 10.9 a second.
const kRepeatDelayMs = 500;
const kRepeatIntervalMs = 1000 / 10.9;
// How much later than the page the program may take a press or a release.
const kLatencyMs = 100;
const repeatsWhenHeld = (ms) => (ms < kRepeatDelayMs ? 0 : Math.floor((ms - kRepeatDelayMs) / kRepeatIntervalMs) + 1);

// Holds `key` about `ms` with the browser's own repeats of a held key in between, and gives the
// time the page saw it held (from its press to its release, by the page's clock, as the test's
// clock runs apart from the page's on a loaded machine) and the keys the program was handed:
// {heldMs, keys}.
async function holdKey(page, key, ms) {
  await page.evaluate((k) => {
    if (!window.heldKeyTimes) {
      const seen = (name) => (e) => { if (e.code === k && !e.repeat) window.heldKeyTimes[name] = performance.now(); };
      addEventListener('keydown', seen('down'), { capture: true });
      addEventListener('keyup', seen('up'), { capture: true });
    }
    window.heldKeyTimes = {};
  }, key);
  const before = await keysHanded(page);
  await page.keyboard.down(key);
  for (let i = 0; i < ms / 100; i++) {
    await page.waitForTimeout(100);
    await page.keyboard.down(key);  // the browser's own repeat of a held key
  }
  await page.keyboard.up(key);
  await waitIdle(page);
  const { down, up } = await page.evaluate(() => window.heldKeyTimes);
  expect(down !== undefined && up !== undefined, `the page saw ${key} ${down === undefined ? 'no press' : 'no release'}`);
  return { heldMs: Math.round(up - down), keys: await keysHanded(page) - before };
}

// The press and as many repeats as the PC's keyboard gives for the time held, give or take the
// program's latency at either end.
function expectRepeats({ heldMs, keys }) {
  const fewest = 1 + repeatsWhenHeld(heldMs - kLatencyMs);
  const most = 1 + repeatsWhenHeld(heldMs + kLatencyMs);
  expect(keys >= fewest && keys <= most, `${keys} keys for a key held ${heldMs} ms (${fewest} to ${most})`);
}

export async function frontEndChecks({ browser, origin, build, check, watchConsole, consoleErrors, desktop }) {
  const freshPage = async (initScript) => {
    const context = await browser.newContext();
    watchConsole(context, consoleErrors);
    if (initScript) await context.addInitScript(initScript);
    const page = await context.newPage();
    const booted = await bootPage(page, origin);
    expect(booted.build === build, `the page runs the ${booted.build} build, not ${build}`);
    return { context, page };
  };

  await check(`${build}: a held key repeats as the PC's does; the browser's own repeats do not count`, async () => {
    const { context, page } = await freshPage();
    await waitIdle(page);
    const before = await keysHanded(page);
    await pressKeys(page, '<Down>');
    expect(await keysHanded(page) === before + 1, 'one press, one key');
    // A brief hold: no repeat before half a second. A loaded machine may stretch it; it counts
    // only when the page saw it end well before the first repeat was due.
    let brief;
    for (let tries = 0; !brief || brief.heldMs >= kRepeatDelayMs - kLatencyMs; tries++) {
      expect(tries < 5, `no hold of the key under ${kRepeatDelayMs - kLatencyMs} ms in 5 tries (${brief?.heldMs} ms)`);
      brief = await holdKey(page, 'ArrowDown', 200);
    }
    expectRepeats(brief);
    expectRepeats(await holdKey(page, 'ArrowDown', 1200));
    await context.close();
  });

  await check(`${build}: the browser's own actions for the program's keys are prevented, its shortcuts not`, async () => {
    const { context, page } = await freshPage();
    const prevented = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const keys = [['F1', 'F1'], ['F10', 'F10'], ['Tab', 'Tab'], ['Backspace', 'Backspace'],
                    [' ', 'Space'], ['/', 'Slash'], ['r', 'KeyR', { ctrlKey: true }], ['F5', 'F5']];
      return keys.map(([key, code, mods]) => {
        const down = new KeyboardEvent('keydown', { key, code, cancelable: true, bubbles: true, ...mods });
        canvas.dispatchEvent(down);
        canvas.dispatchEvent(new KeyboardEvent('keyup', { key, code, bubbles: true, ...mods }));
        return `${mods ? 'Ctrl+' : ''}${key}:${down.defaultPrevented}`;
      }).join(' ');
    });
    expect(prevented === 'F1:true F10:true Tab:true Backspace:true  :true /:true Ctrl+r:false F5:false',
           `prevented: ${prevented}`);
    expect(await page.evaluate(() => document.activeElement?.id) === 'screen', 'the canvas has the focus');
    await context.close();
  });

  await check(`${build}: a setup file uploaded in the files panel is the program's, and downloads again`, async () => {
    const dir = desktop.workingFolder();
    desktop.headless(dir, kSaveSetupLine);
    const setup = readFileSync(join(dir, 'QUIZDRIL.DAT'));
    const shots = desktop.shots(dir, '<F10> <Enter>');
    const { context, page } = await freshPage();
    await page.setInputFiles('#upload', { name: 'NOTES.TXT', mimeType: 'text/plain', buffer: Buffer.from('x') });
    await page.waitForFunction(() => /not one of the program's files/.test(document.getElementById('file-message').textContent));
    expect(await storedFile(page, 'NOTES.TXT') === null, 'a file of another name is not taken');
    await page.setInputFiles('#upload', { name: 'quizdril.dat', mimeType: 'application/octet-stream', buffer: setup });
    await page.waitForFunction(() => /quizdril.dat taken as QUIZDRIL.DAT/.test(document.getElementById('file-message').textContent));
    expect(Buffer.from(await storedFile(page, 'QUIZDRIL.DAT')).equals(setup), 'the uploaded file is stored as it came');
    await page.focus('#screen');
    await pressKeys(page, '<F10> <Enter>');
    await waitIdle(page);
    await expectCanvasEqualsShot(page, shots, 'the setup table of the uploaded file');
    const downloaded = await page.evaluate(async () => {
      const link = document.querySelector('a.file[download="QUIZDRIL.DAT"]');
      return [...new Uint8Array(await (await fetch(link.href)).arrayBuffer())];
    });
    expect(Buffer.from(downloaded).equals(setup), 'the panel downloads the file as stored');
    await context.close();
  });

  await check(`${build}: an upload the program would refuse is refused with the reason, and the file it had is kept`, async () => {
    const { context, page } = await freshPage();
    await pressKeys(page, kSaveSetupLine);
    await waitIdle(page);
    await page.waitForFunction(async () => !!(await window.quizdrill.files())['QUIZDRIL.DAT']);
    const saved = await storedFile(page, 'QUIZDRIL.DAT');
    const shots = desktop.shots(desktop.workingFolder(), `${kSaveSetupLine} <Esc> <Esc> <F10> <Enter>`);
    const garbage = Buffer.alloc(5000);
    for (let i = 0, x = 12345; i < garbage.length; i++) garbage[i] = (x = (x * 1103515245 + 12345) >>> 0) >>> 24;
    for (const [file, bytes, reason] of [
      ['QUIZDRIL.DAT', garbage, /^QUIZDRIL.DAT is not taken: the program cannot read it \("<Esc> - exit AN UNANTICIPATED ERROR HAS OCCURRED # 62"\)\.$/],
      ['QUIZDRIL.HDR', Buffer.alloc(2 << 20, 32), /QUIZDRIL.HDR is not taken: it is 2.0 MiB, and the program's files are at most 1 MiB \(1048576 bytes\)\./],
    ]) {
      await page.setInputFiles('#upload', { name: file, mimeType: 'application/octet-stream', buffer: bytes });
      await page.waitForFunction((r) => new RegExp(r).test(document.getElementById('file-message').textContent), reason.source, { timeout: 5000 })
        .catch(async () => { throw new Error(`the message is "${await page.textContent('#file-message')}"`); });
    }
    expect(JSON.stringify(await storedFile(page, 'QUIZDRIL.DAT')) === JSON.stringify(saved), 'the setup file it had is kept');
    expect(await storedFile(page, 'QUIZDRIL.HDR') === null, 'no header file is taken');
    expect(await page.evaluate(() => document.activeElement?.id) === 'screen', 'the keys go to the program again');
    await pressKeys(page, '<Esc> <Esc> <F10> <Enter>');
    await waitIdle(page);
    await expectCanvasEqualsShot(page, shots, 'the setup table after the refused upload');
    await context.close();
  });

  await check(`${build}: a browser's second download QUIZDRIL (1).DAT is taken as QUIZDRIL.DAT, a file of 1 MiB is taken, and the setup goes back to the shipped one`, async () => {
    const dir = desktop.workingFolder();
    desktop.headless(dir, kSaveSetupLine);
    const setup = readFileSync(join(dir, 'QUIZDRIL.DAT'));
    const { context, page } = await freshPage();
    const message = () => page.evaluate(() => document.getElementById('file-message').textContent);
    await page.setInputFiles('#upload', { name: 'QUIZDRIL (1).DAT', mimeType: 'application/octet-stream', buffer: setup });
    await page.waitForFunction(() => /taken/.test(document.getElementById('file-message').textContent));
    expect(await message() === 'QUIZDRIL (1).DAT taken as QUIZDRIL.DAT.', await message());
    expect(Buffer.from(await storedFile(page, 'QUIZDRIL.DAT')).equals(setup), 'the setup file is the one uploaded');
    const headers = Buffer.alloc(1 << 20, 32);
    await page.setInputFiles('#upload', { name: 'QUIZDRIL.HDR', mimeType: 'application/octet-stream', buffer: headers });
    await page.waitForFunction(() => /QUIZDRIL.HDR (is not )?taken/.test(document.getElementById('file-message').textContent));
    expect(await message() === 'QUIZDRIL.HDR taken.', await message());
    expect((await storedFile(page, 'QUIZDRIL.HDR'))?.length === headers.length, 'the 1 MiB header file is kept');
    const buttons = await page.evaluate(() => [...document.querySelectorAll('#file-list li')].map((li) => li.textContent).join(' | '));
    expect(buttons === 'QUIZDRIL.DAT Back to the shipped one | QUIZDRIL.HDR Remove', buttons);
    await page.click('#file-list li:first-child button');
    await page.waitForFunction(() => /back to the shipped one/.test(document.getElementById('file-message').textContent));
    expect(await storedFile(page, 'QUIZDRIL.DAT') === null, 'the uploaded setup file is gone');
    expect(await page.evaluate(() => document.activeElement?.id) === 'screen', 'the keys go to the program again');
    const shots = desktop.shots(desktop.workingFolder(), '<F10> <Enter>');
    await pressKeys(page, '<F10> <Enter>');
    await waitIdle(page);
    await expectCanvasEqualsShot(page, shots, 'the shipped setup table');
    await context.close();
  });

  await check(`${build}: a file the browser fails to keep shows the program's disk error, and the page says so`, async () => {
    // The Worker build fails the save itself; the Asyncify build, which cannot wait for the
    // browser, fails the program's next file step: here the next save.
    const later = '<Enter> 8 <Enter> Y';
    const shots = build === 'worker'
      ? desktop.shots(desktop.workingFolder(), `${kSaveSetupLine} <disk-fault 72> Y`)
      : desktop.shots(desktop.workingFolder(), `${kSaveSetupLine} Y <disk-fault 72> ${later}`);
    const { context, page } = await freshPage();
    await pressKeys(page, kSaveSetupLine);
    await waitIdle(page);
    await page.evaluate(() => {
      IDBObjectStore.prototype.put = function refuse() { throw new DOMException('the disk failed', 'UnknownError'); };
    });
    await pressKeys(page, 'Y');
    await waitIdle(page);
    await page.waitForFunction(() => /could not keep/.test(document.getElementById('note').textContent), null, { timeout: 5000 })
      .catch(async () => { throw new Error(`the note says "${await page.textContent('#note')}"`); });
    if (build === 'asyncify') await pressKeys(page, later);
    await waitIdle(page);
    await expectCanvasEqualsShot(page, shots, 'the disk error screen');
    await context.close();
  });

  await check(`${build}: a browser out of room for files shows DISK FULL and keeps the file it had`, async () => {
    // The setup line saved, then saved again at the Y/N question with the disk full.
    const shots = build === 'worker' && desktop.shots(desktop.workingFolder(), `${kSaveSetupLine} <disk-fault 61> Y`);
    const { context, page } = await freshPage();
    await pressKeys(page, kSaveSetupLine);
    await waitIdle(page);
    await page.waitForFunction(async () => !!(await window.quizdrill.files())['QUIZDRIL.DAT']);
    const saved = await storedFile(page, 'QUIZDRIL.DAT');
    await page.evaluate(() => {
      IDBObjectStore.prototype.put = function refuse() {
        throw new DOMException('the quota is used up', 'QuotaExceededError');
      };
    });
    await pressKeys(page, 'Y');
    await waitIdle(page);
    // The Worker build holds the program until the file is stored, so the save itself fails as
    // on a full disk; the Asyncify build cannot wait and fails the program's next file step.
    if (build === 'worker') await expectCanvasEqualsShot(page, shots, 'the setup table with the disk full');
    await page.waitForFunction(() => /DISK IS FULL/.test(document.getElementById('note').textContent));
    expect(JSON.stringify(await storedFile(page, 'QUIZDRIL.DAT')) === JSON.stringify(saved),
           'the stored setup file is the one saved before');
    await context.close();
  });

  await check(`${build}: without IndexedDB the files live in memory and the page says so`, async () => {
    const { context, page } = await freshPage(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined });
    });
    // The Asyncify build's first screen can come before the page has looked for its storage.
    const note = page.locator('#note');
    await note.waitFor({ state: 'visible', timeout: 10_000 }).catch(() => {});
    expect(await note.isVisible(), 'a line beside the screen says the files are not kept');
    expect(/does not let the page keep files/.test(await note.textContent()), await note.textContent());
    await pressKeys(page, kSaveSetupLine);
    await waitIdle(page);
    await page.waitForFunction(async () => !!(await window.quizdrill.files())['QUIZDRIL.DAT']);
    await context.close();
  });
}
