// The files panel beside the screen: every working file the browser keeps, to download or to put
// back as it was shipped, and an upload that takes only the program's own files, checked by the
// program first, so that a teacher can carry a setup or a header file between the desktop
// program and the browser.
import { kMaxFileBytes } from './program_files.js';

export const kUploadable = ['QUIZDRIL.DAT', 'QUIZDRIL.HDR', 'QUIZDRIL.PRN', 'QUIZDRIL.PRC'];
// The files the program makes anew, as shipped, when they are missing; the others are removed.
const kMadeAnew = ['QUIZDRIL.DAT'];

// The program's name for a file the user picked: any case, and without the copy number that a
// browser gives a second download of a name ("QUIZDRIL (1).DAT"); null for any other name.
export function programName(fileName) {
  const m = /^quizdril\s*(?:\(\d+\))?\s*(\.[a-z]{3})$/i.exec(fileName.trim());
  const name = m && `QUIZDRIL${m[1].toUpperCase()}`;
  return kUploadable.includes(name) ? name : null;
}

const mib = (bytes) => `${(bytes / (1 << 20)).toFixed(1)} MiB`;

export class FilesPanel {
  // `upload(name, bytes)` hands a file to the program and resolves to {ok, reason} once it was
  // checked and taken or refused; `forget(name)` takes the file away and resolves once it is
  // gone. `done()` runs after each action (the keys go back to the program).
  constructor(root, { upload, forget, done }) {
    this.list = root.querySelector('#file-list');
    this.message = root.querySelector('#file-message');
    this.items = new Map();  // name -> {item, link}
    this.forget = forget;
    this.done = done;
    const input = root.querySelector('#upload');
    input.accept = kUploadable.map((n) => n.slice(n.lastIndexOf('.'))).join(',');
    input.addEventListener('change', async () => {
      for (const file of input.files) await this.take(file, upload);
      input.value = '';
      this.done();
    });
  }

  async take(file, upload) {
    const name = programName(file.name);
    if (!name) {
      this.say(`${file.name} is not one of the program's files (${kUploadable.join(', ')}).`);
      return;
    }
    if (file.size > kMaxFileBytes) {
      this.say(`${file.name} is not taken: it is ${mib(file.size)}, and the program's files are at most ` +
               `1 MiB (${kMaxFileBytes} bytes).`);
      return;
    }
    const { ok, reason } = await upload(name, new Uint8Array(await file.arrayBuffer()));
    const as = name === file.name ? '' : ` as ${name}`;
    this.say(ok ? `${file.name} taken${as}.` : `${file.name} is not taken: ${reason}.`);
  }

  say(text) { this.message.textContent = text; }

  set(name, bytes) {
    let entry = this.items.get(name);
    if (!entry) {
      entry = this.newItem(name);
      const names = [...this.items.keys(), name].sort();
      const before = this.items.get(names[names.indexOf(name) + 1]);
      this.list.insertBefore(entry.item, before ? before.item : null);
      this.items.set(name, entry);
    }
    const { link } = entry;
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.title = `${bytes.length} bytes`;
  }

  newItem(name) {
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.className = 'file';
    link.download = name;
    link.textContent = name;
    const reset = document.createElement('button');
    reset.type = 'button';
    reset.className = 'file-reset';
    const anew = kMadeAnew.includes(name);
    reset.textContent = anew ? 'Back to the shipped one' : 'Remove';
    reset.addEventListener('click', async () => {
      await this.forget(name);
      this.say(anew ? `${name} is back to the shipped one.` : `${name} removed.`);
      this.done();
    });
    item.append(link, ' ', reset);
    return { item, link };
  }

  remove(name) {
    const entry = this.items.get(name);
    if (!entry) return;
    URL.revokeObjectURL(entry.link.href);
    entry.item.remove();
    this.items.delete(name);
  }
}
