// The shared memory between the page and the program's worker (the Worker build): the key ring
// the program blocks on with Atomics.wait, the page's requests, the answer to each file stored
// and a mailbox for a file the user brings in or takes away. Only the page writes events; only
// the worker reads.
//
// The page bumps SIGNAL (and notifies) after anything it writes; the worker waits on SIGNAL.

export const SIGNAL = 0;        // changes whenever the page wrote something for the program
export const WRITTEN = 1;       // events written so far
export const TAKEN = 2;         // events the program took so far
export const IDLE_WANTED = 3;   // bumped when the page waits for the program to be idle
export const STORE_ANSWER = 4;  // the last store answered: its number * 4 + STORED, FULL or FAILED
export const UPLOAD_SIZE = 6;   // bytes of the uploaded file in the mailbox, -1 when empty
export const UPLOAD_NAME = 7;   // 4 words of its name (up to 16 ASCII characters)
export const UPLOAD_KIND = 11;  // TAKE_FILE: the mailbox's file; REMOVE_FILE: forget the name
export const PAPER = 12;        // the paper chosen on the page: 0 none, 1 Letter, 2 A4
const kHeaderWords = 16;

export const STORED = 1;
export const FULL = 2;
export const FAILED = 3;

export const TAKE_FILE = 1;
export const REMOVE_FILE = 2;

export const kRingEvents = 256;  // far more than the program's 15-key buffer
const kEventWords = 3;           // kind, key number, value (see host/web/web_host.h)
export const kMailboxBytes = 1 << 20;

const kRingWords = kRingEvents * kEventWords;
const kBytes = (kHeaderWords + kRingWords) * 4 + kMailboxBytes;

export class Ring {
  // A new ring (the page), or the page's ring seen from the worker.
  constructor(buffer = null) {
    this.buffer = buffer ?? new SharedArrayBuffer(kBytes);
    this.words = new Int32Array(this.buffer, 0, kHeaderWords + kRingWords);
    this.mailbox = new Uint8Array(this.buffer, (kHeaderWords + kRingWords) * 4, kMailboxBytes);
    if (!buffer) Atomics.store(this.words, UPLOAD_SIZE, -1);
  }

  signal() {
    Atomics.add(this.words, SIGNAL, 1);
    Atomics.notify(this.words, SIGNAL);
  }

  // --- The page's side.
  // False when the ring is full (the program is far behind; the key is dropped as on a PC).
  put(kind, code, value) {
    const written = Atomics.load(this.words, WRITTEN);
    if (written - Atomics.load(this.words, TAKEN) >= kRingEvents) return false;
    const at = kHeaderWords + (written % kRingEvents) * kEventWords;
    this.words[at] = kind;
    this.words[at + 1] = code;
    this.words[at + 2] = value;
    Atomics.store(this.words, WRITTEN, written + 1);
    this.signal();
    return true;
  }
  written() { return Atomics.load(this.words, WRITTEN); }

  // --- The worker's side.
  take() {
    const taken = Atomics.load(this.words, TAKEN);
    if (taken === Atomics.load(this.words, WRITTEN)) return null;
    const at = kHeaderWords + (taken % kRingEvents) * kEventWords;
    const event = [this.words[at], this.words[at + 1], this.words[at + 2]];
    Atomics.store(this.words, TAKEN, taken + 1);
    return event;
  }
  taken() { return Atomics.load(this.words, TAKEN); }
  // Blocks until the page signals or `timeoutMs` passed.
  wait(seen, timeoutMs) { Atomics.wait(this.words, SIGNAL, seen, timeoutMs); }
  signalCount() { return Atomics.load(this.words, SIGNAL); }
}

// --- The answer to a stored file. Each store has a number of its own, so that an answer that
// comes after its store timed out is never read as the answer to the next one.

// The page's side: store number `id` ended with `result` (STORED, FULL or FAILED).
export function answerStore(words, id, result) {
  Atomics.store(words, STORE_ANSWER, id * 4 + result);
  Atomics.notify(words, STORE_ANSWER);
}

// The worker's side: blocks until store `id` is answered, or FAILED after `timeoutMs`.
export function awaitStore(words, id, timeoutMs) {
  const deadline = performance.now() + timeoutMs;
  for (;;) {
    const answer = Atomics.load(words, STORE_ANSWER);
    if (answer >> 2 === id) return answer & 3;
    const left = deadline - performance.now();
    if (left <= 0) return FAILED;
    Atomics.wait(words, STORE_ANSWER, answer, left);
  }
}

// A short ASCII name in 4 words and back (the mailbox's file name).
export function packName(words, at, name) {
  for (let i = 0; i < 16; i++) {
    const c = i < name.length ? name.charCodeAt(i) & 0x7f : 0;
    const word = at + (i >> 2);
    words[word] = (words[word] & ~(0xff << ((i & 3) * 8))) | (c << ((i & 3) * 8));
  }
}

export function unpackName(words, at) {
  let name = '';
  for (let i = 0; i < 16; i++) {
    const c = (words[at + (i >> 2)] >> ((i & 3) * 8)) & 0xff;
    if (c === 0) break;
    name += String.fromCharCode(c);
  }
  return name;
}
