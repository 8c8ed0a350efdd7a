// The keyboard as the program knows it: the same keys as the window (printable characters, Enter,
// Esc, Backspace, Ctrl+Backspace, Tab, the arrows, F1, F10, PgUp, PgDn, Home, End, Del), each
// press and release sent to the program, which repeats a held key as the PC does; the browser's
// own repeats are dropped. The browser's actions for the keys the program takes (F1 help, F10
// menu, Tab focus, Backspace back, Space scroll, typing to find) are prevented.

// The page's events (host/web/web_host.h, PageEvent).
export const KEY_DOWN = 1;
export const TEXT_DOWN = 2;
export const KEY_UP = 3;
export const ALL_UP = 4;

const kEnter = 13, kEsc = 27, kTab = 9, kBackspace = 8, kCtrlBackspace = 127;
const extended = (scan) => scan << 8;  // NUL, then the scan code
const kNamedKeys = {
  Enter: kEnter, Escape: kEsc, Tab: kTab,
  ArrowUp: extended(72), ArrowDown: extended(80), ArrowLeft: extended(75), ArrowRight: extended(77),
  PageUp: extended(73), PageDown: extended(81), Home: extended(71), End: extended(79),
  Delete: extended(83), F1: extended(59), F10: extended(68),
};

// The PC key bytes of a named key (packed, low byte first), or 0.
function namedKey(event) {
  if (event.key === 'Backspace') return event.ctrlKey ? kCtrlBackspace : kBackspace;
  if (event.ctrlKey || event.altKey || event.metaKey) return 0;
  return kNamedKeys[event.key] ?? 0;
}

// The character a key types, or null (Ctrl and Cmd combinations are the browser's; AltGr types).
function typedCharacter(event) {
  if (event.metaKey || (event.ctrlKey && !event.altKey)) return null;
  const chars = [...event.key];
  return chars.length === 1 ? chars[0].codePointAt(0) : null;
}

// Sends `element`'s key events to `send(kind, code, value)`; `onFirstKey` runs at the first press
// (the audio may start then).
export function listenToKeys(element, send, onFirstKey) {
  const numbers = new Map();  // event.code -> the key's number
  const numberOf = (code) => {
    if (!numbers.has(code)) numbers.set(code, numbers.size + 1);
    return numbers.get(code);
  };
  let first = true;
  element.addEventListener('keydown', (event) => {
    const named = namedKey(event);
    const typed = named ? null : typedCharacter(event);
    if (!named && typed === null) return;
    event.preventDefault();
    if (event.repeat) return;
    if (first) {
      first = false;
      onFirstKey();
    }
    if (named) {
      send(KEY_DOWN, numberOf(event.code), named);
    } else {
      send(TEXT_DOWN, numberOf(event.code), typed);
    }
  });
  element.addEventListener('keyup', (event) => {
    if (numbers.has(event.code)) send(KEY_UP, numbers.get(event.code), 0);
  });
  element.addEventListener('blur', () => send(ALL_UP, 0, 0));
}

// The PC key bytes of a key named as the browser names it ('Enter', 'F10', 'ArrowUp' ...), or 0.
export function namedKeyBytes(name) {
  if (name === 'Backspace') return kBackspace;
  return kNamedKeys[name] ?? 0;
}

// Makes `button` a key of its own: held down (mouse, pen or finger) it is a key held on the PC's
// keyboard, so the program repeats it as the PC does; let go, it is up. `key` is a name of
// namedKeyBytes or a character. The button never takes the focus from the screen.
export function makeSoftKey(button, key, number, send, onFirstKey) {
  const named = namedKeyBytes(key);
  let down = false;
  const release = () => {
    if (!down) return;
    down = false;
    button.classList.remove('down');
    send(KEY_UP, number, 0);
  };
  button.addEventListener('pointerdown', (event) => {
    event.preventDefault();  // keeps the focus on the screen
    if (down) return;
    down = true;
    button.classList.add('down');
    button.setPointerCapture?.(event.pointerId);
    onFirstKey();
    if (named) send(KEY_DOWN, number, named);
    else send(TEXT_DOWN, number, key.codePointAt(0));
  });
  for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, release);
  button.addEventListener('contextmenu', (event) => event.preventDefault());
}
