// The page: QUIZ DRILL's screen on a canvas, its keys, its speaker, its files and printouts.
// Served cross-origin isolated, the program runs in a Web Worker blocking on a shared key ring
// (worker.js); otherwise it runs here on the page's thread with Asyncify (page_program.js).
import { listenToKeys } from './keys.js';
import { Speaker } from './speaker.js';
import { openStorage } from './storage.js';
import { FilesPanel } from './files_panel.js';
import { startingFiles } from './program_files.js';
import {
  FAILED, FULL, IDLE_WANTED, PAPER, REMOVE_FILE, Ring, STORED, TAKE_FILE, UPLOAD_KIND, UPLOAD_NAME, UPLOAD_SIZE, answerStore,
  kMailboxBytes, packName,
} from './ring.js';
import { Keypad } from './keypad.js';
import { initPaper } from './paper.js';
import { keepOffline } from './offline.js';
import { keepToken, programArgs, rememberedClass, whoIsDrilling } from './pupil_form.js';
import { startSending } from './outbox.js';
import { firstFrameShown, showFrame } from './screen.js';

const build = self.crossOriginIsolated ? 'worker' : 'asyncify';

const canvas = document.getElementById('screen');
const cursor = document.getElementById('cursor');
const speaker = new Speaker();
const note = document.getElementById('note');

// --- Test and benchmark hooks.
const idleWaiters = [];  // {needed, resolve}: the events the program must have taken first
let program = null;
window.quizdrill = {
  build,
  firstFrame: firstFrameShown(),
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

const storagePromise = openStorage(self.qdBoot.storage);

// The Asyncify build's program shares this thread with the page: its first screen comes first,
// and the rest of the page is set up once it is up, or once the program can go no further
// without the page (on a hub's page it waits for who is drilling), or at most 2 s into the
// page's life (the page's head loads this module only then).
const atMost2s = new Promise((resolve) => { setTimeout(resolve, 2000 - performance.now()); });
if (!self.crossOriginIsolated && self.qdBoot.program) {
  await Promise.race([self.qdBoot.program.then((inPage) => inPage.aloneDone, () => {}), atMost2s]);
}
// The notes beside the screen are laid out once the first screen is up (or the start failed).
let startFailed;
Promise.race([window.quizdrill.firstFrame, new Promise((resolve) => { startFailed = resolve; }), atMost2s])
  .then(() => document.documentElement.classList.remove('screen-first'));

// --- Files.
const notStarted = { ok: false, reason: 'QUIZ DRILL is not running' };
const panel = new FilesPanel(document.getElementById('files'), {
  upload: async (name, bytes) => (program && !over ? program.upload(name, bytes) : notStarted),
  forget: async (name) => {
    await program?.upload(name, null);
    await removeFile(name);
  },
  done: () => canvas.focus(),
});
// The files this browser kept, read at once: the program starts with them.
const keptAtStart = keptFiles();

async function storeFile(name, bytes) {
  const storage = await storagePromise;
  const result = await storage.put(name, bytes);
  if (result === 'stored') panel.set(name, bytes);
  if (result === 'stored' && name === 'OUTBOX.TXT') sender?.wake();
  if (result === 'full') showNote('The browser has no room left for the program\'s files: DISK IS FULL.');
  if (result === 'failed') showNote(`The browser could not keep ${name}: the program was told (its disk error screen).`);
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

// --- The end, and a start that failed: a line over the screen, never a blank page.
let over = false;
function ended() {
  if (over) return;
  over = true;
  cursor.hidden = true;
  document.getElementById('ended').hidden = false;
  document.getElementById('start-again').focus();
}

// Who is drilling, which the program is started with (pupil_form.js).
let who = { pupil: '', hub: null };
let sender = null;

function failed(text) {
  if (over) return;
  over = true;
  console.warn(`QUIZ DRILL did not start: ${text}`);
  startFailed();
  cursor.hidden = true;
  document.getElementById('load-failed-text').textContent = `QUIZ DRILL could not start: ${text}`;
  document.getElementById('load-failed').hidden = false;
  document.getElementById('try-again').focus();
}
document.getElementById('start-again').addEventListener('click', () => location.reload());
document.getElementById('try-again').addEventListener('click', () => location.reload());

const paperNow = initPaper(document.getElementById('paper'));

// --- Printouts. Their code is loaded once the program is up, so that its fetch does not hold up
// the start; the list shows the printouts of earlier visits (read then too, up to 50 MB) before
// any job goes into it.
let printoutsCode = null;
function printouts() {
  printoutsCode ??= import('./print/printouts.js').then((code) => {
    code.initPrintouts(document.getElementById('printouts'), document.getElementById('room'));
    return code;
  });
  printoutsCode.catch(() => { printoutsCode = null; });  // the next use tries again
  return printoutsCode;
}

function printJob(layout, bytes) {
  printouts().then((code) => code.printJob(layout, bytes),
                   (e) => showNote(`A printout was lost: the printer's code did not load (${e?.message ?? e}).`));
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
    // A file for the program to check and take, or (`bytes` null) to take away; resolves to
    // {ok, reason}. One at a time through the mailbox.
    upload(name, bytes) {
      if (bytes && bytes.length > kMailboxBytes) return Promise.resolve({ ok: false, reason: 'it is too large' });
      uploads = uploads.then(() => new Promise((resolve) => {
        uploadDone = resolve;
        if (bytes) ring.mailbox.set(bytes);
        packName(ring.words, UPLOAD_NAME, name);
        Atomics.store(ring.words, UPLOAD_KIND, bytes ? TAKE_FILE : REMOVE_FILE);
        Atomics.store(ring.words, UPLOAD_SIZE, bytes ? bytes.length : 0);
        ring.signal();
      }));
      return uploads;
    },
  };
  const onMessage = async ({ data }) => {
    switch (data.type) {
      case 'ring':
        ring = new Ring(data.buffer);
        Atomics.store(ring.words, PAPER, paperNow());
        document.getElementById('paper').addEventListener('change', () => Atomics.store(ring.words, PAPER, paperNow()));
        started(handle);
        break;
      case 'frame': showFrame(new Uint8Array(data.pixels), data.cursor); break;
      case 'tone': speaker.tone(data.frequencyHz, data.seconds); break;
      case 'idle': programIdle(data.taken, data.keysHanded); break;
      case 'printjob': printJob(data.layout, data.bytes); break;
      case 'store': {
        const result = await storeFile(data.name, data.bytes);
        answerStore(ring.words, data.id, result === 'stored' ? STORED : result === 'full' ? FULL : FAILED);
        break;
      }
      case 'remove': removeFile(data.name); break;
      case 'uploaded': uploadDone?.({ ok: data.ok, reason: data.reason }); break;
      case 'exit': ended(); break;
      case 'failed': failed(data.text); break;
    }
  };
  worker.onmessage = onMessage;
  worker.onerror = (e) => failed(e.message || 'the program\'s worker did not load');
  for (const event of early) onMessage(event);
}

// The program on this page, begun by the page's head (page_program.js): this page's side handed to
// it, with the files and `args` (a Promise, for a hub's page). The shipped files are fetched only
// now, once its first screen is up (the program opens no file before), so that on a first visit
// their requests do not hold up the program's own code on the browser's few connections.
async function startHere(boot, started, args) {
  const files = startingFiles(keptAtStart);
  const program = await boot.program;
  started(program.connect({
    files,
    args,
    paper: paperNow,
    failed,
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
    printJob,
    exited: ended,
  }));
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

window.quizdrill.firstFrame.then(() => printouts().catch(() => {}));  // a job tries again
document.getElementById('clear-printouts').addEventListener('click', () => printouts().then((code) => code.clearPrintouts()));
const pending = [];  // keys pressed before the program is there
const sendKey = (kind, code, value) => {
  if (over) return;  // the program has ended: every key is ignored
  if (program) program.send(kind, code, value);
  else pending.push([kind, code, value]);
};
listenToKeys(canvas, sendKey, () => speaker.start());
new Keypad(document.getElementById('keypad'), sendKey, () => speaker.start());
// After a click on any control beside the screen the keys go to the program again, so that the
// pupil's next Space is not the checkbox's or the button's.
const aside = document.querySelector('aside');
aside.addEventListener('click', (event) => {
  if (event.target.closest('button, input[type=checkbox], a, summary')) setTimeout(() => canvas.focus());
});
aside.addEventListener('change', (event) => {
  if (event.target.matches('select, input[type=checkbox]')) canvas.focus();
});
// The screen has the keys from the start (its autofocus, taken when the page is first drawn).
// A browser under pressure for room may evict a site's storage unless the site asked to keep it.
navigator.storage?.persist?.().catch(() => {});
// The printer's code and fonts, fetched once the program is up, so that a first print works
// without the network.
window.quizdrill.firstFrame.then(() => setTimeout(() => {
  printouts().then((code) => code.fetchPrinterAhead(),
                   (e) => console.warn(`QUIZ DRILL: the printer's code was not fetched ahead: ${e?.message ?? e}`));
}, 500));
// The build kept for starts without the network, once the program is up.
window.quizdrill.offline = window.quizdrill.firstFrame.then(() => keepOffline(document.getElementById('update')));

const started = (handle) => {
  program = handle;
  for (const [kind, code, value] of pending) program.send(kind, code, value);
  for (const waiter of idleWaiters) waiter.needed = program.written();
  if (idleWaiters.length) program.wantIdle();
};
const boot = self.qdBoot;
// Who is drilling (a hub's page asks first): the program starts with it, once it is loaded.
const whoKnown = whoIsDrilling({ display: document.getElementById('display'), aside: document.querySelector('aside'),
                                 hubAnswer: boot.hub }).then((known) => { who = known; });
if (typeof WebAssembly !== 'object') {
  failed('this browser cannot run WebAssembly, which QUIZ DRILL needs. Use a current version of Chrome, Edge, Firefox or Safari.');
} else if (build === 'worker') {
  startWorker(boot.worker, boot.early, started);
} else {
  startHere(boot, started, whoKnown.then(() => programArgs(who)))
    .catch((e) => failed(`its code did not load (${e?.message ?? e})`));
}
await whoKnown;
if (who.hub) {
  sender = startSending({ storagePromise, line: document.getElementById('outbox-line'),
                          classHub: { remembered: rememberedClass, keepToken } });
  canvas.focus();  // from the pupil form, once it is gone
}
// The worker starts the program with the pupil and the files the browser kept (read here, where
// they are stored).
if (build === 'worker' && typeof WebAssembly === 'object') {
  boot.worker.postMessage({ type: 'start', args: programArgs(who), kept: await keptAtStart });
}
