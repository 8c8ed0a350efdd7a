// The Asyncify build's side of the page: the program runs on the page's own thread and sleeps
// (Asyncify) whenever it waits; a key or an upload wakes it at once. The page's head loads this
// (bundled as a classic script, web/bundle.mjs) and begins it at once (startInPage): the module
// is made as soon as its code is compiled, and on a page no class hub serves the program runs as
// soon as that is known, drawing its first screen before the page's own module (main.js) has run. main.js then connects the rest of the
// page: the keys, the files, the notes, and on a hub's page who is drilling. The program's files
// are put in place at its first wait for a key, which lasts until they are.
import { forgetFile, kDiskFullError, kDiskMediaError, setUpFolder, takeFile } from './program_files.js';
import { drillingOnPlainPage, programArgs } from './pupil_form.js';
import { firstFrameShown, showFrame } from './screen.js';
import createQuizDrill from './quizdrill-asyncify.js';

// `boot` is what the page's head began (index.html): `compiled`, the program's code compiling,
// and `hub`, whether a class hub serves the page.
export function startInPage(boot) {
  const events = [];
  let wakeUp = null;
  let timer = 0;
  let storageFault = 0;
  let Module = null;
  let taken = 0;
  let placed = false;  // the program's files are in its folder
  let connected;       // main.js's side: {files, args, paper, failed, tone, idle, storeFile, ...}
  const connection = new Promise((resolve) => { connected = resolve; });
  let page = null;
  // Resolves once the program can go no further without main.js: its first screen is up, or it
  // waits for who is drilling (a hub's page), or it could not start.
  let alone;
  const aloneDone = new Promise((resolve) => { alone = resolve; });
  screenThere().then(firstFrameShown).then(alone);
  const failed = (text) => {
    alone();
    return connection.then((side) => side.failed(text));
  };
  // Files brought in or taken away, done when the program next looks for input (inside one of
  // its steps, where the module may be called).
  const fileRequests = [];
  const doFileRequests = () => {
    for (const { name, bytes, resolve } of fileRequests.splice(0)) {
      if (bytes) {
        resolve(takeFile(Module, name, bytes));
      } else {
        forgetFile(Module.FS, name);
        resolve({ ok: true, reason: '' });
      }
    }
  };

  const wake = () => {
    if (!wakeUp) return;
    clearTimeout(timer);
    const resume = wakeUp;
    wakeUp = null;
    resume();
  };
  const hooks = {
    present(rgba, cursorVisible, row, col, cursorRgb) {
      showFrame(rgba, { visible: !!cursorVisible, row, col, rgb: cursorRgb });
    },
    sleep(timeoutMs, resume) {
      wakeUp = resume;
      if (!placed) {
        filesPlaced.then(wake);
      } else if (events.length || fileRequests.length) {
        queueMicrotask(wake);
      } else {
        timer = setTimeout(wake, timeoutMs);
      }
    },
    nextEvent() {
      if (!placed) return null;  // no key before the program's files are in place
      doFileRequests();
      const e = events.shift();
      if (e) taken++;
      return e ?? null;
    },
    tone: (frequencyHz, seconds) => page?.tone(frequencyHz, seconds),
    ended: () => page?.exited(),
    // As in the worker: an answer once the program settled (five empty polls in a row).
    idle(emptyPolls, keysHanded) { return page ? page.idle(taken, emptyPolls, keysHanded) : false; },
    takeStorageFault() {
      const fault = storageFault;
      storageFault = 0;
      return fault;
    },
  };
  const made = createQuizDrill({
    noInitialRun: true,
    locateFile: (file) => new URL(file, import.meta.url).href,
    // The program's code, compiled while it downloads since the page's head asked for it; here it
    // is only instantiated.
    instantiateWasm(imports, receive) {
      boot.compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => failed(e?.message ?? String(e)));
      return {};
    },
    qdPaper: () => page?.paper() ?? 0,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    qdPage: hooks,
    onPrintJob: (layout, bytes) => page?.printJob(layout, bytes),
    onExit: () => page?.exited(),
  });
  // Stores cannot hold the program up here: a refused one fails the next file step, with the
  // error the Worker build's close of the file gives.
  const store = (name, bytes) => {
    page.storeFile(name, bytes).then((result) => {
      if (result === 'full') storageFault = kDiskFullError;
      else if (result !== 'stored') storageFault = kDiskMediaError;
    });
    return 'stored';
  };
  // The program draws its first screen without its files, which come slowly from the browser's
  // storage: it opens none before it first waits for a key, and that wait lasts until they are
  // in place. A file opened sooner would be read as missing, so it is said in the console.
  const filesPlaced = made.then((module) => {
    Module = module;
    const { FS } = Module;
    const open = FS.open;
    FS.open = function (path, ...rest) {
      console.error(`QUIZ DRILL opened ${path} before its files were in place`);
      return open.call(this, path, ...rest);
    };
    return connection.then((side) => side.files).then((startFiles) => {
      FS.open = open;
      setUpFolder(FS, startFiles, { store, remove: (name) => page.removeFile(name) });
      placed = true;
    }, (e) => failed(`its files could not be read (${e?.message ?? e})`));
  });
  // Its arguments: known here on a page no hub serves, else from main.js once the pupil is known.
  const args = drillingOnPlainPage(boot.hub).then((who) => {
    if (who) return programArgs(who);
    alone();
    return connection.then((side) => side.args);
  });
  Promise.all([made, args, screenThere()]).then(([module, startArgs]) => module.callMain(startArgs))
    .catch((e) => failed(e?.message ?? String(e)));

  return {
    aloneDone,
    // main.js's side of the page; returns the program's handle for the keys and uploads.
    connect(side) {
      page = side;
      connected(side);
      return {
        send(kind, code, value) {
          events.push([kind, code, value]);
          wake();
        },
        written: () => taken + events.length,
        wantIdle: wake,
        // Resolves to {ok, reason} once the program has checked and taken the file (or removed it,
        // for `bytes` null).
        upload(name, bytes) {
          return new Promise((resolve) => {
            fileRequests.push({ name, bytes, resolve });
            wake();
          });
        },
      };
    },
  };
}

// Resolves once the page's canvas has been parsed (the head runs before the body is there).
function screenThere() {
  if (document.getElementById('screen')) return Promise.resolve();
  return new Promise((resolve) => document.addEventListener('DOMContentLoaded', () => resolve(), { once: true }));
}
