// The program's files in the browser: IndexedDB, one record per file name (the page's head opens
// the same database, index.html). Where IndexedDB cannot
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

  async all() {
    const store = this.db.transaction(kStoreName).objectStore(kStoreName);
    const [names, values] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
    return Object.fromEntries(names.map((name, i) => [name, new Uint8Array(values[i])]));
  }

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
}

// The program's files: `opened` is a Promise of the database when the page's head began opening
// it already (index.html, as opening is slow), else it is opened here.
export async function openStorage(opened = null) {
  try {
    if (typeof indexedDB === 'undefined') throw new Error('no IndexedDB');
    if (!opened) {
      const open = indexedDB.open(kDbName, 1);
      open.onupgradeneeded = () => open.result.createObjectStore(kStoreName);
      opened = request(open);
    }
    return new DbStorage(await opened);
  } catch {
    return new MemoryStorage();
  }
}
