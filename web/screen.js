// The program's screen on the page: each frame put on the canvas `#screen`, the text cursor
// `#cursor` placed over it. Used by main.js (the Worker build's frames) and by page_program.js,
// whose program may draw its first screen before main.js has run; each frame is told by the
// event `quizdrill-frame` on the canvas, the first also by the mark `quizdrill-first-frame`.
const kWidth = 640;
const kHeight = 350;
export const kFirstFrameMark = 'quizdrill-first-frame';

let context = null;
let cursor = null;

export function showFrame(rgba, cursorState) {
  const canvas = document.getElementById('screen');
  context ??= canvas.getContext('2d', { alpha: false });
  cursor ??= document.getElementById('cursor');
  const pixels = new Uint8ClampedArray(rgba.buffer ?? rgba, rgba.byteOffset ?? 0, kWidth * kHeight * 4);
  context.putImageData(new ImageData(pixels, kWidth, kHeight), 0, 0);
  placeCursor(cursorState);
  if (!performance.getEntriesByName(kFirstFrameMark).length) performance.mark(kFirstFrameMark);
  canvas.dispatchEvent(new Event('quizdrill-frame'));
}

// The text cursor: a block over the top 8 of the cell's 14 scan lines, blinking (style.css).
function placeCursor({ visible, row, col, rgb }) {
  cursor.hidden = !visible;
  if (!visible) return;
  cursor.style.left = `${((col - 1) * 8 * 100) / kWidth}%`;
  cursor.style.top = `${((row - 1) * 14 * 100) / kHeight}%`;
  cursor.style.background = `#${rgb.toString(16).padStart(6, '0')}`;
  // Restart the blink, so that a moved cursor is seen at once, as in the window.
  cursor.style.animation = 'none';
  void cursor.offsetWidth;
  cursor.style.animation = '';
}

// Resolves once the first frame is on the canvas (at once when it is there already).
export function firstFrameShown() {
  if (performance.getEntriesByName(kFirstFrameMark).length) return Promise.resolve();
  return new Promise((resolve) => {
    document.getElementById('screen').addEventListener('quizdrill-frame', () => resolve(), { once: true });
  });
}
