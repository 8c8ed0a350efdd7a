// The printouts list beside the screen. Each print job that the program's printer finishes
// (host/web/printer_bridge.h hands over its page layout and bytes) becomes a PDF made here with
// pdf-lib, listed as <a class="printout" download="quizdrill-NNNN.pdf">, and kept in IndexedDB so
// the list survives a reload. The PDF code and the font load only at the first print.

const kDbName = 'quizdrill-printouts';
const kStoreName = 'printouts';
const kFontFolder = new URL('./fonts/', import.meta.url);

let listElement = null;
const made = [];  // {name, url, printerBytes} in the order listed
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

async function fetchFont(file) {
  const response = await fetch(new URL(file, kFontFolder));
  if (!response.ok) throw new Error(`the printer's font ${file} did not load (${response.status})`);
  return response.arrayBuffer();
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
  const item = document.createElement('li');
  item.append(a);
  listElement?.prepend(item);  // the newest first
  made.push({ name, url, printerBytes });
  nextNumber = Math.max(nextNumber, numberOf(name) + 1);
  return a;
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
export function initPrintouts(element) {
  listElement = element;
  const listed = listEarlierPrintouts();
  queue = queue.then(() => listed);
  return listed;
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
  return made.slice();
}
