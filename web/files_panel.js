// The files panel beside the screen: every working file the browser keeps, to download, and an
// upload that takes only the program's own file names, so that a teacher can carry a setup or a
// header file between the desktop program and the browser.

export const kUploadable = ['QUIZDRIL.DAT', 'QUIZDRIL.HDR', 'QUIZDRIL.PRN', 'QUIZDRIL.PRC'];

export class FilesPanel {
  // `upload(name, bytes)` hands a file to the program; it resolves to true once it is there.
  constructor(root, upload) {
    this.list = root.querySelector('#file-list');
    this.message = root.querySelector('#file-message');
    this.links = new Map();  // name -> <a>
    const input = root.querySelector('#upload');
    input.accept = kUploadable.map((n) => n.slice(n.lastIndexOf('.'))).join(',');
    input.addEventListener('change', async () => {
      for (const file of input.files) await this.take(file, upload);
      input.value = '';
      document.getElementById('screen').focus();
    });
  }

  async take(file, upload) {
    const name = file.name.toUpperCase();
    if (!kUploadable.includes(name)) {
      this.say(`${file.name} is not one of the program's files (${kUploadable.join(', ')}).`);
      return;
    }
    const ok = await upload(name, new Uint8Array(await file.arrayBuffer()));
    this.say(ok ? `${name} taken.` : `${name} could not be taken.`);
  }

  say(text) { this.message.textContent = text; }

  set(name, bytes) {
    let link = this.links.get(name);
    if (!link) {
      const item = document.createElement('li');
      link = document.createElement('a');
      link.className = 'file';
      link.download = name;
      link.textContent = name;
      item.append(link);
      const names = [...this.links.keys(), name].sort();
      const before = this.links.get(names[names.indexOf(name) + 1]);
      this.list.insertBefore(item, before ? before.parentElement : null);
      this.links.set(name, link);
    }
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.title = `${bytes.length} bytes`;
  }

  remove(name) {
    const link = this.links.get(name);
    if (!link) return;
    URL.revokeObjectURL(link.href);
    link.parentElement.remove();
    this.links.delete(name);
  }
}
