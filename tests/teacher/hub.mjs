// A real quizdrill-hub for the teacher's pages' tests and benchmark: a fresh folder, teachers
// added by its own command, served on a free port with the browser folder named, and a client
// of its API that speaks as the teacher's pages and the pupils' programs do.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export class Hub {
  // `binary`: quizdrill-hub; `webDir`: the browser folder it serves (with teacher/ in it).
  static async start({ binary, webDir, teachers }) {
    const folder = mkdtempSync(join(tmpdir(), 'qd-teacher-hub-'));
    for (const [name, password] of teachers) {
      execFileSync(binary, ['teacher', 'add', name, '--password-stdin', '--folder', folder],
                   { input: `${password}\n`, stdio: ['pipe', 'ignore', 'inherit'] });
    }
    const child = spawn(binary, ['serve', '--folder', folder, '--port', '0', '--web', webDir],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    const origin = await new Promise((resolve, reject) => {
      let out = '';
      child.stdout.on('data', (chunk) => {
        out += chunk;
        const found = out.match(/serving on (http:\/\/127\.0\.0\.1:\d+)\//);
        if (found) resolve(found[1]);
      });
      child.on('exit', (code) => reject(new Error(`quizdrill-hub ended (${code}) before it served: ${out}`)));
    });
    child.stdout.resume();
    return new Hub(child, folder, origin);
  }

  constructor(child, folder, origin) {
    this.child = child;
    this.folder = folder;
    this.origin = origin;
  }

  async stop() {
    const ended = new Promise((resolve) => this.child.once('exit', resolve));
    this.child.kill('SIGTERM');
    await ended;
    rmSync(this.folder, { recursive: true, force: true });
  }

  // A client of this hub; `cookie` or `token` says who speaks.
  client(who = {}) {
    return new HubClient(this.origin, who);
  }
}

export class HubClient {
  constructor(origin, { cookie = '', token = '' } = {}) {
    this.origin = origin;
    this.cookie = cookie;
    this.token = token;
  }

  async call(method, path, body) {
    const headers = { Origin: this.origin };
    if (this.cookie) headers.Cookie = this.cookie;
    if (this.token) headers.Authorization = `Bearer ${this.token}`;
    if (body !== undefined) headers['Content-Type'] = 'application/json';
    const response = await fetch(this.origin + path, { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
    const text = await response.text();
    if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${text}`);
    return { response, text, json: () => JSON.parse(text) };
  }

  async login(name, password) {
    const { response } = await this.call('POST', '/api/login', { name, password });
    this.cookie = response.headers.get('set-cookie').split(';')[0];
    return this.cookie;
  }

  async json(method, path, body) {
    return (await this.call(method, path, body)).json();
  }

  // Posts `rows` as the pupil of `token`, in requests the hub takes (at most 500 rows, 256 KiB).
  async postRows(token, rows, perRequest = 150) {
    const pupil = new HubClient(this.origin, { token });
    for (let i = 0; i < rows.length; i += perRequest) {
      const answer = await pupil.json('POST', '/api/results', { rows: rows.slice(i, i + perRequest) });
      if (answer.stored + answer.already !== Math.min(perRequest, rows.length - i)) {
        throw new Error(`the hub stored ${JSON.stringify(answer)} of ${perRequest} rows`);
      }
    }
  }
}
