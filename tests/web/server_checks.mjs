// The page server (web/serve.mjs) as its command runs it, against requests that any page open in
// the same browser can send: malformed escapes, a file it may not read, other methods, a link
// out of its folder, a FIFO. Each must get its answer, and the server must go on serving.
import { spawn } from 'node:child_process';
import { chmodSync, mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { gunzipSync, gzipSync } from 'node:zlib';

import { repo } from './browser.mjs';

const kNobody = 65534;

// One raw request (the path sent as it stands): {status, headers, body}.
function send(port, method, path, headers = {}) {
  return new Promise((resolve, reject) => {
    const r = request({ host: '127.0.0.1', port, method, path, headers }, (response) => {
      const chunks = [];
      response.on('data', (c) => chunks.push(c));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    });
    r.setTimeout(5000, () => r.destroy(new Error(`${method} ${path}: no answer within 5 s`)));
    r.on('error', reject);
    r.end();
  });
}

// A folder of test files in /tmp (which every user may enter, so that the server can run as
// nobody when the tests run as root: root reads any file, and the unreadable one would not be).
function servedFolder() {
  const base = mkdtempSync('/tmp/qd-serve-');
  chmodSync(base, 0o755);
  const dir = join(base, 'site');
  mkdirSync(dir);
  writeFileSync(join(dir, 'index.html'), '<!doctype html>home\n');
  writeFileSync(join(dir, 'hello.txt'), 'hello\n');
  writeFileSync(join(dir, 'page.js'), 'plain\n');
  writeFileSync(join(dir, 'page.js.gz'), gzipSync('compressed\n'));
  writeFileSync(join(dir, 'secret.txt'), 'secret\n');
  chmodSync(join(dir, 'secret.txt'), 0o000);
  writeFileSync(join(base, 'outside.txt'), 'outside\n');
  symlinkSync('../outside.txt', join(dir, 'out.txt'));
  symlinkSync('hello.txt', join(dir, 'in.txt'));
  execFileSync('mkfifo', [join(dir, 'fifo')]);
  return { base, dir };
}

function startServer(dir) {
  const asNobody = process.getuid?.() === 0 ? { uid: kNobody, gid: kNobody } : {};
  const child = spawn(process.execPath, [join(repo, 'web', 'serve.mjs'), dir, '0'],
                      { stdio: ['ignore', 'pipe', 'pipe'], ...asNobody });
  const port = new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /127\.0\.0\.1:(\d+)\//.exec(out);
      if (m && Number(m[1]) > 0) resolve(Number(m[1]));
    });
    child.on('exit', (code) => reject(new Error(`the server ended (${code}) before it listened: ${out}`)));
  });
  return { child, port };
}

const kBadRequests = [
  ['GET', '/%', 400], ['GET', '/%zz', 400], ['GET', '/%E0%A4%A', 400], ['GET', '/%C0%AF', 400],
  ['GET', '/a%00b', 400], ['GET', '/secret.txt', 403], ['POST', '/', 405], ['PUT', '/hello.txt', 405],
  ['DELETE', '/hello.txt', 405], ['OPTIONS', '/', 405], ['GET', '/out.txt', 404], ['GET', '/fifo', 404],
  ['GET', '/nothing.txt', 404], ['GET', '/../outside.txt', 404], ['GET', '/%2e%2e/outside.txt', 404],
];

export async function serverChecks(check) {
  await check('page server: every bad request is answered, and the next one is served', async () => {
    const { base, dir } = servedFolder();
    const { child, port: portPromise } = startServer(dir);
    try {
      const port = await portPromise;
      for (const [method, path, status] of kBadRequests) {
        const bad = await send(port, method, path);
        if (bad.status !== status) throw new Error(`${method} ${path}: ${bad.status}, not ${status}`);
        const next = await send(port, 'GET', '/hello.txt');
        if (next.status !== 200 || next.body.toString() !== 'hello\n') {
          throw new Error(`after ${method} ${path}: ${next.status} "${next.body}" for /hello.txt`);
        }
      }
      const head = await send(port, 'HEAD', '/hello.txt');
      if (head.status !== 200 || head.body.length !== 0) throw new Error(`HEAD: ${head.status}, ${head.body.length} bytes`);
      const inside = await send(port, 'GET', '/in.txt');
      if (inside.body.toString() !== 'hello\n') throw new Error('a link inside the folder is not served');
      const home = await send(port, 'GET', '/');
      if (!home.body.toString().includes('home')) throw new Error('/ is not index.html');
    } finally {
      child.kill();
      rmSync(base, { recursive: true, force: true });
    }
  });

  await check('page server: a file compressed ahead goes to a browser that takes it, the plain one to others', async () => {
    const { base, dir } = servedFolder();
    const { child, port: portPromise } = startServer(dir);
    try {
      const port = await portPromise;
      const gzip = await send(port, 'GET', '/page.js', { 'Accept-Encoding': 'br, gzip' });
      if (gzip.headers['content-encoding'] !== 'gzip' || gunzipSync(gzip.body).toString() !== 'compressed\n') {
        throw new Error(`with gzip taken: ${gzip.headers['content-encoding']} "${gzip.body}"`);
      }
      if (gzip.headers['content-type'] !== 'text/javascript; charset=utf-8') throw new Error(gzip.headers['content-type']);
      const plain = await send(port, 'GET', '/page.js');
      if (plain.headers['content-encoding'] || plain.body.toString() !== 'plain\n') {
        throw new Error(`without: ${plain.headers['content-encoding']} "${plain.body}"`);
      }
    } finally {
      child.kill();
      rmSync(base, { recursive: true, force: true });
    }
  });
}
