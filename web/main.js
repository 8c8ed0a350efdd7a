// The page: QUIZ DRILL's screen on a canvas, its keys, its speaker, its files and printouts.
// Served cross-origin isolated, the program runs in a Web Worker blocking on a shared key ring
// (worker.js); otherwise it runs here on the page's thread with Asyncify (page_program.js).
import { listenToKeys } from './keys.js';
import { Speaker } from './speaker.js';
import { openStorage } from './storage.js';
import { FilesPanel } from './files_panel.js';
import { startingFiles } from './program_files.js';
import { FAILED, FULL, IDLE_WANTED, Ring, STORE_DONE, STORE_RESULT, STORED, UPLOAD_NAME, UPLOAD_SIZE, kMailboxBytes, packName } from './ring.js';
import { initPrintouts, printJob } from './print/printouts.js';
import { keepToken, rememberedClass, whoIsDrilling } from './pupil_form.js';
import { startSending } from './outbox.js';

const kWidth = 640;
const kHeight = 350;
const build = self.crossOriginIsolated ? 'worker' : 'asyncify';

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const cursor = document.getElementById('cursor');
const speaker = new Speaker();
const note = document.getElementById('note');

// --- Test and benchmark hooks.
let firstFrameShown;
const idleWaiters = [];  // {needed, resolve}: the events the program must have taken first
let program = null;
window.quizdrill = {
  build,
  firstFrame: new Promise((resolve) => { firstFrameShown = resolve; }),
  idle() {
    return new Promise((resolve) => {
      idleWaiters.push({ needed: program ? program.written() : 0, resolve });
      program?.wantIdle();
    });
  },
  files: () => storagePromise.then((s) => s.all()),
  keysHanded: 0,  // keys the program was handed by the last idle() (key repeats included)
};

function programIdle(taken, keysHanded) {
  window.quizdrill.keysHanded = keysHanded;
  for (let i = idleWaiters.length - 1; i >= 0; i--) {
    if (idleWaiters[i].needed <= taken) idleWaiters.splice(i, 1)[0].resolve();
  }
  if (idleWaiters.length) program?.wantIdle();
}

// --- The screen.
function show(rgba, cursorState) {
  const pixels = new Uint8ClampedArray(rgba.buffer ?? rgba, rgba.byteOffset ?? 0, kWidth * kHeight * 4);
  context.putImageData(new ImageData(pixels, kWidth, kHeight), 0, 0);
  placeCursor(cursorState);
  if (firstFrameShown) {
    performance.mark('quizdrill-first-frame');
    firstFrameShown();
    firstFrameShown = null;
  }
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

// --- Files.
const storagePromise = openStorage();
const panel = new FilesPanel(document.getElementById('files'), (name, bytes) => program?.upload(name, bytes));

async function storeFile(name, bytes) {
  const storage = await storagePromise;
  const result = await storage.put(name, bytes);
  if (result === 'stored') panel.set(name, bytes);
  if (result === 'stored' && name === 'OUTBOX.TXT') sender?.wake();
  if (result === 'full') showNote('The browser has no room left for the program\'s files: DISK IS FULL.');
  return result;
}

async function removeFile(name) {
  const storage = await storagePromise;
  await storage.remove(name);
  panel.remove(name);
}

function showNote(text) {
  note.textContent = text;
  note.hidden = false;
}

// The files the browser kept, listed in the panel.
async function keptFiles() {
  const storage = await storagePromise;
  if (!storage.persistent) {
    showNote('This browser does not let the page keep files: they live only as long as this tab. Download them before you close it.');
  }
  const kept = await storage.all();
  for (const [name, bytes] of Object.entries(kept)) panel.set(name, bytes);
  return kept;
}

// What the program is started with: the paper; the pupil; on a hub's page, the outbox.
let who = { pupil: '', hub: null };
let sender = null;
function programArgs() {
  const args = new URLSearchParams(location.search).get('paper') === 'a4' ? ['--paper=a4'] : [];
  if (who.pupil) args.push(`--pupil=${who.pupil}`);
  if (who.hub) args.push('--outbox');
  return args;
}

function ended() {
  cursor.hidden = true;
  showNote('QUIZ DRILL has ended. Reload the page to start it again.');
}

// --- The two ways to run the program.
// The worker (started by the page's head) makes the ring and starts the program with its files;
// `started` gets the program's handle once the ring is here.
function startWorker(worker, early, started) {
  let ring = null;
  let uploads = Promise.resolve();
  let uploadDone = null;
  const handle = {
    send: (kind, code, value) => ring.put(kind, code, value),
    written: () => ring.written(),
    wantIdle() {
      Atomics.add(ring.words, IDLE_WANTED, 1);
      ring.signal();
    },
    upload(name, bytes) {
      if (bytes.length > kMailboxBytes) return Promise.resolve(false);
      uploads = uploads.then(() => new Promise((resolve) => {
        uploadDone = resolve;
        ring.mailbox.set(bytes);
        packName(ring.words, UPLOAD_NAME, name);
        Atomics.store(ring.words, UPLOAD_SIZE, bytes.length);
        ring.signal();
      }));
      return uploads;
    },
  };
  const onMessage = async ({ data }) => {
    switch (data.type) {
      case 'ring':
        ring = new Ring(data.buffer);
        started(handle);
        break;
      case 'frame': show(new Uint8Array(data.pixels), data.cursor); break;
      case 'tone': speaker.tone(data.frequencyHz, data.seconds); break;
      case 'idle': programIdle(data.taken, data.keysHanded); break;
      case 'printjob': printJob(data.layout, data.bytes); break;
      case 'store': {
        const result = await storeFile(data.name, data.bytes);
        Atomics.store(ring.words, STORE_RESULT, result === 'stored' ? STORED : result === 'full' ? FULL : FAILED);
        Atomics.add(ring.words, STORE_DONE, 1);
        Atomics.notify(ring.words, STORE_DONE);
        break;
      }
      case 'remove': removeFile(data.name); break;
      case 'uploaded': uploadDone?.(data.ok); break;
      case 'exit': ended(); break;
    }
  };
  worker.onmessage = onMessage;
  worker.onerror = (e) => console.error('QUIZ DRILL stopped:', e.message);
  for (const event of early) onMessage(event);
}

async function startHere(boot, started) {
  const { startInPage } = await import('./page_program.js');
  const inPage = await startInPage({
    wasm: boot.wasm,
    files: startingFiles(keptFiles(), boot.shipped),
    args: programArgs(),
    show,
    tone: (frequencyHz, seconds) => speaker.tone(frequencyHz, seconds),
    // As in the worker: an answer once the program settled (five empty polls in a row).
    idle: (taken, emptyPolls, keysHanded) => {
      if (!idleWaiters.length) return false;
      if (emptyPolls < 5) return true;
      programIdle(taken, keysHanded);
      return idleWaiters.length > 0;
    },
    storeFile,
    removeFile,
    printJob: (layout, bytes) => { printJob(layout, bytes); },
    exited: ended,
  });
  started({
    send: inPage.send,
    written: inPage.written,
    wantIdle: inPage.nudge,
    upload: async (name, bytes) => inPage.upload(name, bytes),
  });
}

// --- Controls.
document.getElementById('fullscreen').addEventListener('click', async () => {
  const display = document.getElementById('display');
  try {
    await display.requestFullscreen({ navigationUI: 'hide' });
    // Esc belongs to the program in full screen where the browser allows it (holding Esc still
    // leaves full screen).
    await navigator.keyboard?.lock?.(['Escape']);
  } catch {
    // Full screen refused: the page stays as it is.
  }
  canvas.focus();
});
document.addEventListener('fullscreenchange', () => {
  if (!document.fullscreenElement) navigator.keyboard?.unlock?.();
  canvas.focus();
});
const mute = document.getElementById('mute');
mute.addEventListener('change', () => { speaker.muted = mute.checked; });
speaker.muted = mute.checked;

initPrintouts(document.getElementById('printouts'));
const pending = [];  // keys pressed before the program is there
listenToKeys(canvas, (kind, code, value) => {
  if (program) program.send(kind, code, value);
  else pending.push([kind, code, value]);
}, () => speaker.start());
canvas.focus();

const started = (handle) => {
  program = handle;
  for (const [kind, code, value] of pending) program.send(kind, code, value);
  for (const waiter of idleWaiters) waiter.needed = program.written();
  if (idleWaiters.length) program.wantIdle();
};
const boot = self.qdBoot;
if (build === 'worker') {
  keptFiles();
  startWorker(boot.worker, boot.early, started);
}
// Who is drilling first (a hub's page asks); then the program starts.
who = await whoIsDrilling({ display: document.getElementById('display'), aside: document.querySelector('aside') });
if (who.hub) {
  sender = startSending({ storagePromise, line: document.getElementById('outbox-line'),
                          classHub: { remembered: rememberedClass, keepToken } });
}
canvas.focus();
if (build === 'worker') {
  boot.worker.postMessage({ type: 'start', args: programArgs() });
} else {
  startHere(boot, started);
}
