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
// The program's device errors for them (console/device_errors.h): DISK FULL, and the disk media
// error the program shows for EIO.
export const kDiskFullError = 61;
export const kDiskMediaError = 72;
// The largest file the program takes in (host/file_check.h).
export const kMaxFileBytes = 1 << 20;
const kInbox = '/quizdrill-inbox';  // where a file brought in waits for the program's check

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

// The program's code at `url` (a URL), compiled as it downloads: a Promise of the WebAssembly.Module, or of
// an error that says which file did not load.
export function compileStreaming(url) {
  return fetch(url).then((response) => {
    if (!response.ok) {
      const name = url.pathname.split('/').pop();
      throw new Error(`the file ${name} did not load (${response.status} ${response.statusText})`);
    }
    return WebAssembly.compileStreaming(response);
  });
}

// Starts fetching the shipped files from the page's server: name -> Promise of a Response.
export function fetchShipped() {
  return Object.fromEntries(kShippedFiles.map((name) => [name, fetch(name)]));
}

// The files the program starts with: those the browser kept (a Promise of name -> bytes) and the
// shipped ones, fresh. A shipped file that does not come is missing, as on a disk without it.
export async function startingFiles(kept) {
  const shipped = fetchShipped();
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

// Takes a file the user brought in as the program's `name`, between two of the program's steps:
// the program's own readers check it first (host/file_check.h), and only a file they take
// replaces the one in the folder (and is stored like any file the program writes). Resolves to
// {ok, reason}: the reason a sentence for the user.
export function takeFile(Module, name, bytes) {
  const FS = Module.FS;
  FS.mkdirTree(kInbox);
  const waiting = `${kInbox}/${name}`;
  try {
    FS.writeFile(waiting, bytes);
    const reason = Module.ccall('qd_upload_refusal', 'string', ['string', 'string'], [waiting, name]);
    if (reason) return { ok: false, reason };
    FS.rename(waiting, `${kFolder}/${name}`);
    return { ok: true, reason: '' };
  } catch (e) {
    const full = e?.errno === kNoSpace;
    return { ok: false, reason: full ? 'the browser has no room left for it' : 'the browser could not keep it' };
  } finally {
    if (FS.analyzePath(waiting).exists) FS.unlink(waiting);
  }
}

// Removes the program's file `name` from its folder and from the browser's storage, so that the
// program starts again from its shipped or default file. True when the name was there.
export function forgetFile(FS, name) {
  const path = `${kFolder}/${name}`;
  if (!FS.analyzePath(path).exists) return false;
  FS.unlink(path);
  return true;
}
