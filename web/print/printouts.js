// The printouts list beside the screen. Each print job that the program's printer finishes
// (host/web/printer_bridge.h hands over its page layout and bytes) becomes a PDF made here with
// pdf-lib, listed as <a class="printout" download="quizdrill-NNNN.pdf">, and kept in IndexedDB so
// the list survives a reload. Each printout can be deleted, or all at once; past kMaxPrintouts
// or kMaxPrintoutBytes the oldest go by themselves (only printouts: the program's own files are
// kept apart, in storage.js). The PDF code and the font are fetched ahead, once the page is idle,
// so that a first print works offline too.

const kDbName = 'quizdrill-printouts';
const kStoreName = 'printouts';
const kFontFolder = new URL('./fonts/', import.meta.url);

export const kMaxPrintouts = 50;
export const kMaxPrintoutBytes = 50e6;

let listElement = null;
const made = [];  // {name, url, printerBytes, size, item} in the order listed, oldest first
let nextNumber = 1;
let queue = Promise.resolve();  // jobs are made one after the other, numbered in order
let writerPromise = null;
let dbPromise = null;

function nameOf(number) {
  return `quizdrill-${String(number).padStart(4, '0')}.pdf`;
}

// The job's own name when the printer gave it one (a name not listed yet), else the next number.
function nameFor(layoutJson) {
  let name = '';
  try {
    name = JSON.parse(layoutJson).name ?? '';
  } catch {
    // the writer will say what is wrong with the layout
  }
  const taken = (n) => made.some((m) => m.name === n);
  if (!name) {
    while (taken(nameOf(nextNumber))) nextNumber++;
    return nameOf(nextNumber++);
  }
  const stem = name.replace(/\.pdf$/, '');
  let candidate = `${stem}.pdf`;
  for (let n = 2; taken(candidate); n++) candidate = `${stem} (${n}).pdf`;
  return candidate;
}

function numberOf(name) {
  const m = /^quizdrill-(\d+)\.pdf$/.exec(name);
  return m ? Number(m[1]) : 0;
}

// The PDF writer with pdf-lib and fontkit, loaded once, on first use.
function loadWriter() {
  writerPromise ??= Promise.all([
    import('./pdf_writer.js'),
    import('./vendor/pdf-lib.js'),
    import('./vendor/fontkit.js'),
  ]).then(([writer, PDFLib, fontkit]) => ({ writer, PDFLib, fontkit: fontkit.default }));
  writerPromise.catch(() => { writerPromise = null; });  // a later print tries again
  return writerPromise;
}

const fonts = new Map();  // file -> Promise of its bytes, kept for the page's life
function fetchFont(file) {
  if (!fonts.has(file)) {
    const bytes = fetch(new URL(file, kFontFolder)).then((response) => {
      if (!response.ok) throw new Error(`the printer's font ${file} did not load (${response.status})`);
      return response.arrayBuffer();
    });
    bytes.catch(() => fonts.delete(file));  // a later print tries again
    fonts.set(file, bytes);
  }
  return fonts.get(file).then((b) => b.slice(0));
}

// --- IndexedDB: the printouts of earlier visits. Without it (a private window) they live as long
// as the page does.

function openDb() {
  dbPromise ??= new Promise((resolve) => {
    if (typeof indexedDB === 'undefined') return resolve(null);
    let request;
    try {
      request = indexedDB.open(kDbName, 1);
    } catch {
      return resolve(null);
    }
    request.onupgradeneeded = () => request.result.createObjectStore(kStoreName, { keyPath: 'name' });
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
    request.onblocked = () => resolve(null);
  });
  return dbPromise;
}

function inStore(db, mode, use) {
  return new Promise((resolve, reject) => {
    const tx = db.transaction(kStoreName, mode);
    const result = use(tx.objectStore(kStoreName));
    tx.oncomplete = () => resolve(result.result);
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error);
  });
}

async function keep(record) {
  const db = await openDb();
  if (!db) return;
  try {
    await inStore(db, 'readwrite', (store) => store.put(record));
  } catch (e) {
    // A full quota keeps the printout in the list for this visit only.
    console.warn(`QUIZ DRILL: ${record.name} is not kept for the next visit: ${e?.message ?? e}`);
  }
}

// --- The list.

function show(name, pdfBytes, printerBytes) {
  const url = URL.createObjectURL(new Blob([pdfBytes], { type: 'application/pdf' }));
  const a = document.createElement('a');
  a.className = 'printout';
  a.href = url;
  a.download = name;
  a.textContent = name;
  const remove = document.createElement('button');
  remove.type = 'button';
  remove.className = 'printout-delete';
  remove.textContent = 'Delete';
  remove.setAttribute('aria-label', `Delete ${name}`);
  remove.addEventListener('click', () => deletePrintout(name));
  const item = document.createElement('li');
  item.append(a, ' ', remove);
  listElement?.prepend(item);  // the newest first
  made.push({ name, url, printerBytes, size: pdfBytes.length + printerBytes.length, item });
  nextNumber = Math.max(nextNumber, numberOf(name) + 1);
  return a;
}

async function forget(names) {
  for (const name of names) {
    const i = made.findIndex((m) => m.name === name);
    if (i < 0) continue;
    const [gone] = made.splice(i, 1);
    URL.revokeObjectURL(gone.url);
    gone.item.remove();
  }
  const db = await openDb();
  if (db) {
    await inStore(db, 'readwrite', (store) => {
      for (const name of names) store.delete(name);
      return {};
    }).catch((e) => console.warn(`QUIZ DRILL: printouts not deleted: ${e?.message ?? e}`));
  }
  showRoom();
}

// Deletes the printout `name` from the list and from the browser.
export function deletePrintout(name) {
  queue = queue.then(() => forget([name]));
  return queue;
}

// Deletes every printout.
export function clearPrintouts() {
  queue = queue.then(() => forget(made.map((m) => m.name)));
  return queue;
}

// The oldest printouts past the limits, which go by themselves.
function pastTheLimits() {
  let bytes = made.reduce((sum, m) => sum + m.size, 0);
  const old = [];
  for (const m of made) {
    if (made.length - old.length <= kMaxPrintouts && bytes <= kMaxPrintoutBytes) break;
    if (m === made.at(-1)) break;  // the newest stays
    old.push(m.name);
    bytes -= m.size;
  }
  return old;
}

let roomElement = null;
// How much of the browser's room the page uses, beside the list.
async function showRoom() {
  if (!roomElement) return;
  const count = made.length;
  const bytes = made.reduce((sum, m) => sum + m.size, 0);
  let text = `${count} printout${count === 1 ? '' : 's'}, ${megabytes(bytes)} (the oldest go past ${kMaxPrintouts} or ${megabytes(kMaxPrintoutBytes)}).`;
  const estimate = await navigator.storage?.estimate?.().catch(() => null);
  if (estimate?.usage !== undefined) {
    text += ` QUIZ DRILL uses ${megabytes(estimate.usage)} of this browser's room` +
            (estimate.quota ? ` (${megabytes(estimate.quota)} allowed).` : '.');
  }
  roomElement.textContent = text;
}

function megabytes(bytes) {
  if (bytes < 1e6) return `${Math.ceil(bytes / 1e3)} KB`;
  return `${(bytes / 1e6).toFixed(bytes < 1e7 ? 1 : 0)} MB`;
}

function showFailure(name, error) {
  console.error(`QUIZ DRILL: the printout ${name} could not be made:`, error);
  const item = document.createElement('li');
  item.className = 'printout-failed';
  item.textContent = `${name} could not be made: ${error?.message ?? error}`;
  listElement?.prepend(item);
}

// Shows the printouts list in `element` (a <ul> or <ol>) with the printouts of earlier visits.
// A job printed meanwhile waits for them, so that it is numbered after them.
export function initPrintouts(element, room = null) {
  listElement = element;
  roomElement = room;
  const listed = listEarlierPrintouts().then(showRoom);
  queue = queue.then(() => listed);
  return listed;
}

// Fetches the PDF code and the fonts now (once), so that the first print needs no network.
export function fetchPrinterAhead() {
  return loadWriter().then(({ writer }) => Promise.all(Object.values(writer.kFaceFiles).map(fetchFont)))
    .catch((e) => console.warn(`QUIZ DRILL: the printer's code was not fetched ahead: ${e?.message ?? e}`));
}

async function listEarlierPrintouts() {
  const db = await openDb();
  if (!db) return;
  try {
    const records = await inStore(db, 'readonly', (store) => store.getAll());
    records.sort((a, b) => numberOf(a.name) - numberOf(b.name));
    for (const r of records) show(r.name, r.pdf, r.printerBytes);
  } catch (e) {
    console.warn(`QUIZ DRILL: the printouts of earlier visits could not be read: ${e?.message ?? e}`);
  }
}

// Makes the PDF of a finished print job and lists it under the job's name (the layout's "name",
// else quizdrill-NNNN.pdf). `layoutJson` is the bridge's layout,
// `printerBytes` (a Uint8Array) the job's printer bytes. Resolves to the new <a>, or to null when
// the PDF could not be made (the list then says so).
export function printJob(layoutJson, printerBytes) {
  const job = queue.then(async () => {
    const name = nameFor(layoutJson);
    try {
      const { writer, PDFLib, fontkit } = await loadWriter();
      const pdf = await writer.makePdf(layoutJson, {
        PDFLib,
        fontkit,
        fontBytes: (face) => fetchFont(writer.kFaceFiles[face]),
        title: name,
      });
      const a = show(name, pdf, printerBytes);
      await keep({ name, pdf, printerBytes });
      const old = pastTheLimits();
      if (old.length) await forget(old);
      else showRoom();
      return a;
    } catch (e) {
      showFailure(name, e);
      return null;
    }
  });
  queue = job;
  return job;
}

// The printouts listed so far, oldest first: {name, url (of the PDF), printerBytes}.
export function printouts() {
  return made.map(({ name, url, printerBytes }) => ({ name, url, printerBytes }));
}
