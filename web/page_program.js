// The Asyncify build's side of the page: the program runs on the page's own thread and sleeps
// (Asyncify) whenever it waits; a key or an upload wakes it at once. `args` and `files` are
// Promises of the program's arguments and of its files: the module is made before they are known,
// and the program starts without its files (they are put in place at its first wait).
import { compileStreaming, forgetFile, kDiskFullError, kDiskMediaError, setUpFolder, takeFile } from './program_files.js';

export async function startInPage({ compiled, files, args, paper, show, tone, idle, storeFile, removeFile, printJob, exited, failed }) {
  const events = [];
  let wakeUp = null;
  let timer = 0;
  let storageFault = 0;
  let Module = null;
  let taken = 0;
  let placed = false;  // the program's files are in its folder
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
  const page = {
    present(rgba, cursorVisible, row, col, cursorRgb) {
      show(rgba, { visible: !!cursorVisible, row, col, rgb: cursorRgb });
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
    tone,
    ended: () => exited(),
    idle(emptyPolls, keysHanded) { return idle(taken, emptyPolls, keysHanded); },
    takeStorageFault() {
      const fault = storageFault;
      storageFault = 0;
      return fault;
    },
  };
  const { default: createQuizDrill } = await import('./quizdrill-asyncify.js');
  Module = await createQuizDrill({
    noInitialRun: true,
    locateFile: (file) => new URL(file, import.meta.url).href,
    // The program's code, compiled while it downloads since the page's head asked for it
    // (index.html); here it is only instantiated.
    instantiateWasm(imports, receive) {
      (compiled ?? compileStreaming(new URL('quizdrill-asyncify.wasm', import.meta.url)))
        .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => failed(e?.message ?? String(e)));
      return {};
    },
    qdPaper: paper,
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    qdPage: page,
    onPrintJob: (layout, bytes) => printJob(layout, bytes),
    onExit: () => exited(),
  });
  // Stores cannot hold the program up here: a refused one fails the next file step, with the
  // error the Worker build's close of the file gives.
  const store = (name, bytes) => {
    storeFile(name, bytes).then((result) => {
      if (result === 'full') storageFault = kDiskFullError;
      else if (result !== 'stored') storageFault = kDiskMediaError;
    });
    return 'stored';
  };
  // The program draws its first screen without its files, which come slowly from the browser's
  // storage: it opens none before it first waits for a key, and that wait lasts until they are
  // in place. A file opened sooner would be read as missing, so it is said in the console.
  const { FS } = Module;
  const open = FS.open;
  FS.open = function (path, ...rest) {
    console.error(`QUIZ DRILL opened ${path} before its files were in place`);
    return open.call(this, path, ...rest);
  };
  const filesPlaced = files.then((startFiles) => {
    FS.open = open;
    setUpFolder(FS, startFiles, { store, remove: removeFile });
    placed = true;
  }, (e) => failed(`its files could not be read (${e?.message ?? e})`));
  // The program runs once the page knows its arguments (who is drilling), after the page took
  // this handle.
  args.then((startArgs) => setTimeout(() => Module.callMain(startArgs), 0));
  return {
    send(kind, code, value) {
      events.push([kind, code, value]);
      wake();
    },
    written: () => taken + events.length,
    nudge: wake,
    // Resolves to {ok, reason} once the program has checked and taken the file (or removed it,
    // for `bytes` null).
    upload(name, bytes) {
      return new Promise((resolve) => {
        fileRequests.push({ name, bytes, resolve });
        wake();
      });
    },
  };
}
