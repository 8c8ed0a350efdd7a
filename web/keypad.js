// The keys beside the screen. On every device, a row of the keys that a Chromebook's keyboard
// lacks (F1, F10, Esc) and a Keypad button; on a device whose main pointer is coarse (a phone, a
// tablet), or after that button, the keypad with every key the program needs: the digits,
// Enter, Backspace, Space, Esc, the arrows, F1, F10, Y and N, and the letters of the menus' hot
// keys on a second panel. Each key is one press, repeated as on the PC while it is held.
import { makeSoftKey } from './keys.js';

// [label, key] per button, a row per line; a key is a browser key name or a character.
const kRow = [['F1', 'F1'], ['F10', 'F10'], ['Esc', 'Escape']];
const kDigits = [
  [['7', '7'], ['8', '8'], ['9', '9'], ['⌫', 'Backspace']],
  [['4', '4'], ['5', '5'], ['6', '6'], ['↑', 'ArrowUp']],
  [['1', '1'], ['2', '2'], ['3', '3'], ['↓', 'ArrowDown']],
  [['0', '0'], ['Space', ' '], ['←', 'ArrowLeft'], ['→', 'ArrowRight']],
  [['Y', 'Y'], ['N', 'N'], ['Enter', 'Enter']],
];
const kLetters = [...['ABCDEFG', 'HIJKLMN', 'OPQRSTU', 'VWXYZ'].map((line) => [...line].map((c) => [c, c])),
                  [['⌫', 'Backspace'], ['Space', ' '], ['Enter', 'Enter']]];
// Soft keys are numbered apart from the keyboard's (keys.js numbers those from 1).
const kFirstNumber = 1000;

export class Keypad {
  // `root` is the keypad's element, `send` and `onFirstKey` as for listenToKeys.
  constructor(root, send, onFirstKey) {
    this.root = root;
    let number = kFirstNumber;
    const button = (label, key) => {
      const b = document.createElement('button');
      b.type = 'button';
      b.className = 'key';
      b.textContent = label;
      b.dataset.key = key;
      makeSoftKey(b, key, number++, send, onFirstKey);
      return b;
    };
    const grid = (rows, className) => {
      const panel = document.createElement('div');
      panel.className = `keys ${className}`;
      for (const row of rows) for (const [label, key] of row) panel.append(button(label, key));
      return panel;
    };
    const row = grid([kRow], 'key-row');
    this.toggle = document.createElement('button');
    this.toggle.type = 'button';
    this.toggle.id = 'keypad-toggle';
    this.toggle.textContent = 'Keypad';
    this.toggle.setAttribute('aria-expanded', 'false');
    row.append(this.toggle);
    this.digits = grid(kDigits, 'key-digits');
    this.letters = grid(kLetters, 'key-letters');
    this.panelToggle = document.createElement('button');
    this.panelToggle.type = 'button';
    this.panelToggle.id = 'keypad-letters';
    this.panelToggle.textContent = 'ABC';
    this.digits.append(this.panelToggle);
    const back = document.createElement('button');
    back.type = 'button';
    back.className = 'keypad-back';
    back.textContent = '123';
    this.letters.append(back);
    this.full = document.createElement('div');
    this.full.className = 'keypad-full';
    this.full.append(this.digits, this.letters);
    root.append(row, this.full);
    for (const b of [this.toggle, this.panelToggle, back]) {
      b.addEventListener('pointerdown', (event) => event.preventDefault());  // the screen keeps the focus
    }
    this.toggle.addEventListener('click', () => this.show(!this.shown));
    this.panelToggle.addEventListener('click', () => this.showLetters(true));
    back.addEventListener('click', () => this.showLetters(false));
    this.showLetters(false);
    this.show(matchMedia('(pointer: coarse)').matches);
  }

  show(on) {
    this.shown = on;
    this.full.hidden = !on;
    this.toggle.setAttribute('aria-expanded', String(on));
    document.body.classList.toggle('keypad-open', on);
  }

  showLetters(on) {
    this.letters.hidden = !on;
    this.digits.hidden = on;
  }
}
