// The Worker build's side of the page: runs the program in this worker. It blocks on the page's
// shared ring (ring.js) whenever it waits, so it never polls; frames, notes, print jobs and files
// to store go to the page as messages.
import createQuizDrill from './quizdrill-worker.js';
import { compileStreaming, forgetFile, setUpFolder, startingFiles, takeFile } from './program_files.js';
import {
  FULL, IDLE_WANTED, PAPER, REMOVE_FILE, Ring, STORED, UPLOAD_KIND, UPLOAD_NAME, UPLOAD_SIZE, awaitStore, unpackName,
} from './ring.js';

const kStoreTimeoutMs = 10_000;
const kSettledPolls = 5;
let ring = null;
let idleAnswered = 0;
let Module = null;
let storesSent = 0;

// A file the user brought in (checked, then written into the program's folder) or took away,
// between two of the program's steps.
function takeUpload() {
  const size = Atomics.load(ring.words, UPLOAD_SIZE);
  if (size < 0 || !Module) return;
  const name = unpackName(ring.words, UPLOAD_NAME);
  if (Atomics.load(ring.words, UPLOAD_KIND) === REMOVE_FILE) {
    forgetFile(Module.FS, name);
    Atomics.store(ring.words, UPLOAD_SIZE, -1);
    postMessage({ type: 'uploaded', name, ok: true, reason: '' });
    return;
  }
  const { ok, reason } = takeFile(Module, name, ring.mailbox.slice(0, size));
  Atomics.store(ring.words, UPLOAD_SIZE, -1);
  postMessage({ type: 'uploaded', name, ok, reason });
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
  takeStorageFault() { return 0; },
  ended() { postMessage({ type: 'exit' }); },  // a refused store fails the file's own close or rename
};

// Hands a file to the page to store and waits until it is stored (or refused, or timed out).
function store(name, bytes) {
  const id = ++storesSent;
  postMessage({ type: 'store', id, name, bytes }, [bytes.buffer]);
  const result = awaitStore(ring.words, id, kStoreTimeoutMs);
  return result === STORED ? 'stored' : result === FULL ? 'full' : 'failed';
}

function remove(name) { postMessage({ type: 'remove', name }); }

// What the program needs is asked for first, before its glue sets up the module: its code (compiled
// while the glue sets up) and the shipped files.
const compiled = compileStreaming(new URL('quizdrill-worker.wasm', import.meta.url));
// The program starts once the page says with what: the pupil who is drilling and the files the
// browser kept (the page reads and stores them; this worker blocks while the program runs).
const start = new Promise((resolve) => {
  addEventListener('message', ({ data }) => { if (data?.type === 'start') resolve(data); });
});
const files = startingFiles(start.then(({ kept }) => kept));
// The page only needs the ring to take the program's handle.
ring = new Ring();
postMessage({ type: 'ring', buffer: ring.buffer });
const ready = createQuizDrill({
  noInitialRun: true,
  locateFile: (file) => new URL(file, import.meta.url).href,
  instantiateWasm(imports, receive) {
    compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
      .catch((e) => postMessage({ type: 'failed', text: e?.message ?? String(e) }));
    return {};
  },
  qdPaper: () => Atomics.load(ring.words, PAPER),
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  qdPage: page,
  onPrintJob: (layout, bytes) => postMessage({ type: 'printjob', layout, bytes }, [bytes.buffer]),
});

Promise.all([ready, files, start]).then(([module, startFiles, { args: startArgs }]) => {
  Module = module;
  setUpFolder(Module.FS, startFiles, { store, remove });
  try {
    Module.callMain(startArgs);
  } finally {
    postMessage({ type: 'exit' });
  }
});
