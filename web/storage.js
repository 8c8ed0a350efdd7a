// The program's files in the browser: IndexedDB, one record per file name. Where IndexedDB cannot
// be opened (some private windows) the files live in memory for as long as the page does.

const kDbName = 'quizdrill-files';
const kStoreName = 'files';

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

function isQuotaError(error) {
  return error?.name === 'QuotaExceededError' || error?.code === 22;
}

class DbStorage {
  constructor(db) {
    this.db = db;
    this.persistent = true;
  }

  // Resolves once the reading transaction is over: a worker that blocks right after must not
  // hold it open, or every store of the page would wait behind it.
  async all() {
    const tx = this.db.transaction(kStoreName);
    const store = tx.objectStore(kStoreName);
    const over = new Promise((resolve, reject) => {
      tx.oncomplete = resolve;
      tx.onabort = tx.onerror = () => reject(tx.error);
    });
    const [names, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
    await over;
    return Object.fromEntries(names.map((name, i) => [name, new Uint8Array(values[i])]));
  }

  close() { this.db.close(); }

  // Resolves to 'stored', 'full' (the browser's quota) or 'failed'; never rejects.
  put(name, bytes) {
    return new Promise((resolve) => {
      let tx;
      try {
        tx = this.db.transaction(kStoreName, 'readwrite', { durability: 'strict' });
        tx.objectStore(kStoreName).put(bytes, name);
      } catch (e) {
        resolve(isQuotaError(e) ? 'full' : 'failed');
        return;
      }
      tx.oncomplete = () => resolve('stored');
      tx.onabort = tx.onerror = () => resolve(isQuotaError(tx.error) ? 'full' : 'failed');
    });
  }

  remove(name) {
    const tx = this.db.transaction(kStoreName, 'readwrite');
    tx.objectStore(kStoreName).delete(name);
    return new Promise((resolve) => { tx.oncomplete = tx.onabort = tx.onerror = () => resolve(); });
  }
}

class MemoryStorage {
  constructor() {
    this.files = {};
    this.persistent = false;
  }
  async all() { return { ...this.files }; }
  async put(name, bytes) {
    this.files[name] = bytes;
    return 'stored';
  }
  async remove(name) { delete this.files[name]; }
  close() {}
}

export async function openStorage() {
  try {
    if (typeof indexedDB === 'undefined') throw new Error('no IndexedDB');
    const open = indexedDB.open(kDbName, 1);
    open.onupgradeneeded = () => open.result.createObjectStore(kStoreName);
    return new DbStorage(await request(open));
  } catch {
    return new MemoryStorage();
  }
}
