// Drives the program's page as a user does: opens it, types key-script tokens as real key
// presses on the focused canvas, and waits until the program waits for a key again. The page's
// test hooks (window.quizdrill, see web-interface notes in host/web/README.md) say when the first
// frame is up and when the program is idle.

const kKeyNames = {
  '<Enter>': 'Enter', '<Esc>': 'Escape', '<Space>': ' ', '<Tab>': 'Tab', '<BS>': 'Backspace',
  '<CtrlBS>': 'Control+Backspace', '<Up>': 'ArrowUp', '<Down>': 'ArrowDown', '<Left>': 'ArrowLeft',
  '<Right>': 'ArrowRight', '<PgUp>': 'PageUp', '<PgDn>': 'PageDown', '<Home>': 'Home', '<End>': 'End',
  '<Del>': 'Delete', '<F1>': 'F1', '<F10>': 'F10',
};

// Opens the page afresh (a reload when it is open) and waits for its first frame.
// Resolves to {build: 'worker' | 'asyncify', firstFrameMs}.
export async function bootPage(page, origin) {
  await page.goto(origin, { waitUntil: 'load' });
  await page.waitForFunction(() => window.quizdrill && window.quizdrill.firstFrame, null, { timeout: 20_000 });
  return page.evaluate(async () => {
    await window.quizdrill.firstFrame;
    return { build: window.quizdrill.build };
  });
}

// Types the tokens of a key script (the headless program's notation) with pauses for <wait S>,
// each key once the program has taken the one before.
export async function pressKeys(page, script) {
  for (const token of script.split(/\s+/).filter(Boolean)) {
    const wait = /^<wait ([\d.]+)>$/.exec(token);
    if (wait) {
      await page.waitForTimeout(Number(wait[1]) * 1000);
    } else if (kKeyNames[token]) {
      await tap(page, kKeyNames[token]);
    } else if (token.startsWith('<')) {
      throw new Error(`no key for ${token}`);
    } else {
      for (const ch of token) await tap(page, ch);
    }
    await waitIdle(page);
  }
}

// A key pressed and released at once: with the release sent only after the press's round trip,
// a loaded machine can hold the key for half a second, and the program then repeats it as a PC
// does. Keys with modifiers go through keyboard.press, which orders them.
async function tap(page, key) {
  if (key.includes('+')) {
    await page.keyboard.press(key);
  } else {
    await Promise.all([page.keyboard.down(key), page.keyboard.up(key)]);
  }
}

// Until the program has taken every key pressed so far and waits for the next, its screen shown.
export async function waitIdle(page) {
  await page.evaluate(() => window.quizdrill.idle());
}

// How many printouts the page lists.
export function printoutCount(page) {
  return page.locator('a.printout').count();
}

// The next printout the page lists after the `before` it listed (printoutCount before the keys
// that print, as a print can be listed before their last key is answered):
// {name, href, printerBytes (an array of numbers)}.
export async function waitForPrintout(page, { before, timeoutMs = 30_000 } = {}) {
  before ??= await printoutCount(page);
  await page.waitForFunction((n) => document.querySelectorAll('a.printout').length > n, before,
                             { timeout: timeoutMs });
  return page.evaluate(async () => {
    const { printouts } = await import('/print/printouts.js');
    const last = printouts().at(-1);
    return { name: last.name, href: last.url, printerBytes: [...last.printerBytes] };
  });
}
