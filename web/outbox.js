// The browser's sender of results to the class hub. The program puts every finished set and
// drill in OUTBOX.TXT (host/outbox.h: a first line, then one JSON line a row) before it goes on,
// and the page keeps that file in IndexedDB as it keeps every file the program writes. This
// module posts the rows that wait to the hub (POST /api/results, each pupil's rows with that
// pupil's token) and keeps what the hub said of each row in IndexedDB of its own, so that a row
// goes once (its UUID), however often the tab is reloaded or the browser is offline. A hub that
// does not answer is tried again from 2 s doubling to 5 min, at once when the browser is back
// online; a row the hub refuses (400) is put aside and said, never sent again. Beside the screen
// "3 results waiting to be sent" shows while any wait; the drill never hears of the network.

const kOutboxFile = 'OUTBOX.TXT';
const kHeader = 'QUIZ DRILL outbox 1\n';
const kDbName = 'quizdrill-outbox';
const kMarks = 'marks';  // row id -> {sent: true} or {refused: why}
const kFirstWaitMs = 2000;
const kLongestWaitMs = 300_000;
const kRowsARequest = 200;

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

// The marks in IndexedDB, or in memory where there is none.
async function openMarks() {
  try {
    const open = indexedDB.open(kDbName, 1);
    open.onupgradeneeded = () => open.result.createObjectStore(kMarks);
    const db = await request(open);
    return {
      async all() {
        const store = db.transaction(kMarks).objectStore(kMarks);
        const [ids, marks] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
        return new Map(ids.map((id, i) => [id, marks[i]]));
      },
      put(entries) {
        const tx = db.transaction(kMarks, 'readwrite', { durability: 'strict' });
        for (const [id, mark] of entries) tx.objectStore(kMarks).put(mark, id);
        return new Promise((resolve) => { tx.oncomplete = tx.onabort = tx.onerror = () => resolve(); });
      },
    };
  } catch {
    const marks = new Map();
    return { all: async () => new Map(marks), put: async (entries) => { for (const [id, m] of entries) marks.set(id, m); } };
  }
}

// The rows of the outbox's bytes: [{id, pupil, row}] in the order they were kept; lines that
// are not the program's (a last line cut short) are skipped; a file that is not the program's
// holds none.
export function outboxRows(bytes) {
  const text = new TextDecoder().decode(bytes ?? new Uint8Array());
  if (!text.startsWith(kHeader)) return [];
  const rows = [];
  for (const line of text.slice(kHeader.length).split('\n')) {
    let value;
    try {
      value = JSON.parse(line);
    } catch {
      continue;
    }
    if (typeof value?.row?.id === 'string' && typeof value.pupil === 'string') {
      rows.push({ id: value.row.id, pupil: value.pupil, row: value.row });
    }
  }
  return rows;
}

export class OutboxSender {
  // `readOutbox` resolves to the outbox's bytes as kept; `tokenFor(pupil)` to a token or null
  // (joining when it can); `forgetToken(pupil)` after the hub refused one; `line` is the element
  // that says what waits.
  constructor({ readOutbox, tokenFor, forgetToken, line }) {
    Object.assign(this, { readOutbox, tokenFor, forgetToken, line });
    this.marks = openMarks();
    this.waitMs = kFirstWaitMs;
    this.timer = null;
    this.running = null;
    this.again = false;
    addEventListener('online', () => this.wake());
  }

  // Sends soon: at once, unless a round is running (then once more after it).
  wake() {
    clearTimeout(this.timer);
    this.timer = null;
    if (this.running) {
      this.again = true;
      return;
    }
    this.running = this.round().finally(() => {
      this.running = null;
      if (this.again) {
        this.again = false;
        this.wake();
      }
    });
  }

  async round() {
    const marks = await this.marks;
    const known = await marks.all();
    const rows = outboxRows(await this.readOutbox()).filter((r) => !known.has(r.id));
    let allSent = true;
    for (const pupil of [...new Set(rows.map((r) => r.pupil))]) {
      if (!(await this.sendPupil(pupil, rows.filter((r) => r.pupil === pupil), marks))) allSent = false;
    }
    await this.say(marks);
    if (allSent) {
      this.waitMs = kFirstWaitMs;
    } else {
      this.timer = setTimeout(() => this.wake(), this.waitMs);
      this.waitMs = Math.min(this.waitMs * 2, kLongestWaitMs);
    }
  }

  // True when every row of `pupil` went (or was put aside); false: try later.
  async sendPupil(pupil, rows, marks) {
    if (!pupil) {
      await marks.put(rows.map((r) => [r.id, { refused: 'the row has no pupil\'s name' }]));
      return true;
    }
    const token = await this.tokenFor(pupil);
    if (!token) return false;
    let perRequest = kRowsARequest;
    while (rows.length > 0) {
      const part = rows.slice(0, perRequest);
      let answer;
      try {
        answer = await fetch(new URL('/api/results', location.href), {
          method: 'POST',
          headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
          body: JSON.stringify({ rows: part.map((r) => r.row) }),
        });
      } catch {
        return false;  // offline, or the hub is away
      }
      if (answer.status === 200) {
        await marks.put(part.map((r) => [r.id, { sent: true }]));
        rows = rows.slice(part.length);
      } else if (answer.status === 413 && perRequest > 1) {
        perRequest = Math.max(1, Math.floor(perRequest / 2));
      } else if (answer.status === 400) {
        // Nothing of the request was stored: the row it names goes aside, the rest again.
        const error = String((await answer.json().catch(() => null))?.error ?? 'refused');
        const named = /^rows\[(\d+)\]\.(.*)$/.exec(error);
        const bad = named && Number(named[1]) < part.length ? Number(named[1]) : 0;
        await marks.put([[part[bad].id, { refused: named ? named[2] : error }]]);
        rows = rows.filter((r) => r !== part[bad]);
      } else {
        if (answer.status === 401) this.forgetToken(pupil);
        return false;
      }
    }
    return true;
  }

  // "3 results waiting to be sent", and the rows the hub refused.
  async say(marks) {
    const known = await marks.all();
    const rows = outboxRows(await this.readOutbox());
    const waiting = rows.filter((r) => !known.has(r.id)).length;
    const refused = rows.filter((r) => known.get(r.id)?.refused);
    const lines = [];
    if (waiting > 0) lines.push(`${waiting} ${waiting === 1 ? 'result' : 'results'} waiting to be sent`);
    if (refused.length > 0) {
      lines.push(`${refused.length} ${refused.length === 1 ? 'result the hub refused is' : 'results the hub refused are'}` +
                 ` kept aside (${known.get(refused[0].id).refused})`);
    }
    this.line.textContent = lines.join('. ');
    this.line.hidden = lines.length === 0;
    this.line.dataset.waiting = String(waiting);
  }
}

// The sender of a hub's page: the class as pupil_form.js keeps it, the outbox from `storage`.
export function startSending({ storagePromise, line, classHub }) {
  const sender = new OutboxSender({
    readOutbox: async () => (await (await storagePromise).all())[kOutboxFile],
    async tokenFor(pupil) {
      const joined = classHub.remembered();
      if (joined?.tokens?.[pupil]) return joined.tokens[pupil];
      if (!joined?.code) return null;
      try {
        const answer = await fetch(new URL('/api/join', location.href), {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ code: joined.code, pupil }),
        });
        if (answer.status !== 200) return null;
        const { token } = await answer.json();
        classHub.keepToken(pupil, token);
        return token;
      } catch {
        return null;
      }
    },
    forgetToken(pupil) { classHub.keepToken(pupil, undefined); },
    line,
  });
  sender.wake();
  return sender;
}
