// The Worker build's side of the page: runs the program in this worker. It blocks on the page's
// shared ring (ring.js) whenever it waits, so it never polls; frames, notes, print jobs and files
// to store go to the page as messages.
import createQuizDrill from './quizdrill-worker.js';
import { setUpFolder, startingFiles } from './program_files.js';
import { openStorage } from './storage.js';
import {
  FULL, IDLE_WANTED, Ring, STORE_DONE, STORE_RESULT, STORED, UPLOAD_NAME, UPLOAD_SIZE, unpackName,
} from './ring.js';

const kStoreTimeoutMs = 10_000;
const kSettledPolls = 5;
let ring = null;
let idleAnswered = 0;
let FS = null;

// A file uploaded on the page, written into the program's folder between two of its steps.
function takeUpload() {
  const size = Atomics.load(ring.words, UPLOAD_SIZE);
  if (size < 0) return;
  const name = unpackName(ring.words, UPLOAD_NAME);
  let ok = true;
  try {
    FS.writeFile(name, ring.mailbox.slice(0, size));
  } catch {
    ok = false;
  }
  Atomics.store(ring.words, UPLOAD_SIZE, -1);
  postMessage({ type: 'uploaded', name, ok });
}

const page = {
  present(rgba, cursorVisible, row, col, cursorRgb) {
    const pixels = rgba.slice();
    postMessage({ type: 'frame', pixels: pixels.buffer, cursor: { visible: !!cursorVisible, row, col, rgb: cursorRgb } },
                [pixels.buffer]);
  },
  wait(timeoutMs) {
    const seen = ring.signalCount();
    takeUpload();
    if (ring.written() !== ring.taken()) return;
    ring.wait(seen, timeoutMs);
    takeUpload();
  },
  nextEvent() { return ring.take(); },
  tone(frequencyHz, seconds) { postMessage({ type: 'tone', frequencyHz, seconds }); },
  // Answers the page's idle() once the program has polled kSettledPolls times in a row with every
  // key taken (as the headless host hands over a key), so that a key sent next is not eaten by
  // a flush on the way into the program's wait. True while an answer is still due.
  idle(emptyPolls, keysHanded) {
    const wanted = Atomics.load(ring.words, IDLE_WANTED);
    if (wanted === idleAnswered) return false;
    if (emptyPolls < kSettledPolls) return true;
    idleAnswered = wanted;
    postMessage({ type: 'idle', taken: ring.taken(), keysHanded });
    return false;
  },
  takeStorageFull() { return false; },  // a refused store fails the file's own close or rename
};

// Hands a file to the page to store and waits until it is stored (or refused).
function store(name, bytes) {
  const done = Atomics.load(ring.words, STORE_DONE);
  postMessage({ type: 'store', name, bytes }, [bytes.buffer]);
  if (Atomics.wait(ring.words, STORE_DONE, done, kStoreTimeoutMs) === 'timed-out') return 'failed';
  const result = Atomics.load(ring.words, STORE_RESULT);
  return result === STORED ? 'stored' : result === FULL ? 'full' : 'failed';
}

function remove(name) { postMessage({ type: 'remove', name }); }

const ready = createQuizDrill({
  noInitialRun: true,
  locateFile: (file) => new URL(file, import.meta.url).href,
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  qdPage: page,
  onPrintJob: (layout, bytes) => postMessage({ type: 'printjob', layout, bytes }, [bytes.buffer]),
});

// The program starts as soon as it and its files are here; the page only needs the ring.
ring = new Ring();
postMessage({ type: 'ring', buffer: ring.buffer });
// The worker only reads the kept files; the page stores them (this worker blocks while it runs).
const kept = openStorage().then(async (storage) => {
  const files = await storage.all();
  storage.close();
  return files;
});
const files = startingFiles(kept);
// The program starts once the page says with what: the paper, the pupil who is drilling.
const args = new Promise((resolve) => {
  addEventListener('message', ({ data }) => { if (data?.type === 'start') resolve(data.args); });
});
Promise.all([ready, files, args]).then(([Module, startFiles, startArgs]) => {
  FS = Module.FS;
  setUpFolder(FS, startFiles, { store, remove });
  try {
    Module.callMain(startArgs);
  } finally {
    postMessage({ type: 'exit' });
  }
});
