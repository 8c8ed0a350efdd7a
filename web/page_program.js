// The Asyncify build's side of the page: the program runs on the page's own thread and sleeps
// (Asyncify) whenever it waits; a key or an upload wakes it at once.
import { setUpFolder } from './program_files.js';

export async function startInPage({ wasm, files, args, show, tone, idle, storeFile, removeFile, printJob, exited }) {
  const events = [];
  let wakeUp = null;
  let timer = 0;
  let storageFull = false;
  let FS = null;
  let taken = 0;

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
      if (events.length) {
        queueMicrotask(wake);
      } else {
        timer = setTimeout(wake, timeoutMs);
      }
    },
    nextEvent() {
      const e = events.shift();
      if (e) taken++;
      return e ?? null;
    },
    tone,
    idle(emptyPolls, keysHanded) { return idle(taken, emptyPolls, keysHanded); },
    takeStorageFull() {
      const full = storageFull;
      storageFull = false;
      return full;
    },
  };
  const { default: createQuizDrill } = await import('./quizdrill-asyncify.js');
  const Module = await createQuizDrill({
    noInitialRun: true,
    locateFile: (file) => new URL(file, import.meta.url).href,
    // The .wasm download that the page's head began (index.html).
    instantiateWasm(imports, receive) {
      const streaming = wasm ?? fetch(new URL('quizdrill-asyncify.wasm', import.meta.url));
      WebAssembly.instantiateStreaming(streaming, imports)
        .then((result) => receive(result.instance, result.module))
        .catch((e) => console.error('QUIZ DRILL did not load:', e));
      return {};
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    qdPage: page,
    onPrintJob: (layout, bytes) => printJob(layout, bytes),
    onExit: () => exited(),
  });
  FS = Module.FS;
  files = await files;
  // Stores cannot hold the program up here: a refused one is DISK FULL at the next file step.
  const store = (name, bytes) => {
    storeFile(name, bytes).then((result) => { if (result === 'full') storageFull = true; });
    return 'stored';
  };
  setUpFolder(FS, files, { store, remove: removeFile });
  setTimeout(() => Module.callMain(args), 0);
  return {
    send(kind, code, value) {
      events.push([kind, code, value]);
      wake();
    },
    written: () => taken + events.length,
    nudge: wake,
    upload(name, bytes) {
      FS.writeFile(name, bytes);
      return true;
    },
  };
}
