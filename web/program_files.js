// The program's folder inside the module (emscripten's in-memory file system) and how its files
// reach the browser's storage: every file closed after writing, and every rename onto a name,
// is handed to `store` at once, before the program goes on. A store the browser refused for lack
// of space fails the close or the rename with "no space" (the program's DISK FULL); a refused
// rename leaves the old file as it was.

export const kFolder = '/quizdrill';
// The shipped files come with the page, fresh at every start; they are never stored.
export const kShippedFiles = ['QUIZDRIL.HLP', 'QUIZDRIL.PDB'];

// The module's error numbers (WASI's, not Linux's).
const kNoSpace = 51;  // ENOSPC
const kIoError = 29;  // EIO

// The name of a file directly in the program's folder that the browser keeps, or null (other
// folders, the safe saves' hidden temporary files, the shipped files).
function keptName(FS, path) {
  const full = path.startsWith('/') ? path : `${FS.cwd()}/${path}`;
  const parts = full.split('/').filter((p) => p && p !== '.');
  if (parts.length !== 2 || `/${parts[0]}` !== kFolder) return null;
  const name = parts[1];
  if (name.startsWith('.') || kShippedFiles.includes(name)) return null;
  return name;
}

// Fills the folder and makes it the current one, then watches it. `files` maps names to bytes.
// `store(name, bytes)` returns 'stored', 'full' or 'failed'; `remove(name)` forgets one.
export function setUpFolder(FS, files, { store, remove }) {
  FS.mkdirTree(kFolder);
  FS.chdir(kFolder);
  for (const [name, bytes] of Object.entries(files)) FS.writeFile(`${kFolder}/${name}`, bytes);

  const fail = (result) => {
    if (result === 'full') throw new FS.ErrnoError(kNoSpace);
    if (result !== 'stored') throw new FS.ErrnoError(kIoError);
  };
  const close = FS.close;
  FS.close = function (stream) {
    const name = stream.path && (stream.flags & 3) !== 0 ? keptName(FS, stream.path) : null;
    close.call(FS, stream);
    if (name) fail(store(name, FS.readFile(`${kFolder}/${name}`)));
  };
  const rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    const to = keptName(FS, newPath);
    if (to && FS.isFile(FS.stat(oldPath).mode)) fail(store(to, FS.readFile(oldPath)));
    rename.call(FS, oldPath, newPath);
    const from = keptName(FS, oldPath);
    if (from && from !== to) remove(from);
  };
  const unlink = FS.unlink;
  FS.unlink = function (path) {
    unlink.call(FS, path);
    const name = keptName(FS, path);
    if (name) remove(name);
  };
}

// Starts fetching the shipped files from the page's server: name -> Promise of a Response.
export function fetchShipped() {
  return Object.fromEntries(kShippedFiles.map((name) => [name, fetch(name)]));
}

// The files the program starts with: those the browser kept (a Promise of name -> bytes) and the
// shipped ones, fresh. A shipped file that does not come is missing, as on a disk without it.
export async function startingFiles(kept, shipped = fetchShipped()) {
  const fresh = await Promise.all(kShippedFiles.map(async (name) => {
    try {
      const response = await shipped[name];
      return response.ok ? [[name, new Uint8Array(await response.arrayBuffer())]] : [];
    } catch {
      return [];
    }
  }));
  return { ...(await kept), ...Object.fromEntries(fresh.flat()) };
}
