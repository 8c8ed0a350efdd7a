// A static server for the built page, on 127.0.0.1, with the two headers that make the page
// cross-origin isolated (so it runs the Worker build):
//   node web/serve.mjs FOLDER [PORT]      (scripts/web.sh serve [PORT]; PORT 0 picks a free one)
// --plain leaves the headers out (the Asyncify build, as most static hosting serves it).
//
// It serves only regular files inside its folders, and only to GET and HEAD: a request it cannot
// read gets 400, a file it may not read 403, any other method 405, and none of them stops it. A
// file that scripts/web.sh compressed ahead (NAME.br, NAME.gz beside NAME) is sent compressed to a
// browser that takes that encoding.
import { createServer } from 'node:http';
import { constants } from 'node:fs';
import { open, realpath } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.ico': 'image/x-icon', '.ttf': 'font/ttf', '.pdf': 'application/pdf',
};
// The encodings of the files compressed ahead, best first.
const kEncodings = [['br', '.br'], ['gzip', '.gz']];

class Refusal extends Error {
  constructor(status, text) {
    super(text);
    this.status = status;
  }
}

// The path of the request inside a served folder ('index.html' for a folder's own address).
function requestedPath(url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://host').pathname);
  } catch {
    throw new Refusal(400, 'bad request: the address is not well formed');
  }
  if (path.includes('\0')) throw new Refusal(400, 'bad request: the address is not well formed');
  const relative = normalize(path.endsWith('/') ? `${path}index.html` : path).replace(/^[/\\]+/, '');
  if (relative.split(sep).includes('..')) throw new Refusal(403, 'forbidden');
  return relative;
}

// An open handle on the regular file `relative` under `root`, or null when there is none. A
// symbolic link that leads out of the folder is taken as no file; a FIFO is never waited on.
async function openInside(root, relative) {
  let real;
  try {
    real = await realpath(join(root, relative));
  } catch (e) {
    if (e.code === 'EACCES' || e.code === 'EPERM') throw new Refusal(403, 'forbidden');
    return null;
  }
  const realRoot = await realpath(root);
  if (real !== realRoot && !real.startsWith(realRoot + sep)) return null;
  let handle;
  try {
    handle = await open(real, constants.O_RDONLY | constants.O_NONBLOCK);
  } catch (e) {
    if (e.code === 'EACCES' || e.code === 'EPERM') throw new Refusal(403, 'forbidden');
    return null;
  }
  const stat = await handle.stat();
  if (!stat.isFile()) {
    await handle.close();
    return null;
  }
  return handle;
}

// The file for a request: {handle, encoding}, the compressed copy when the browser takes it.
async function fileFor(roots, relative, acceptEncoding) {
  const accepted = new Set(acceptEncoding.split(',').map((e) => e.split(';')[0].trim()));
  for (const root of roots) {
    const plain = await openInside(root, relative);
    if (!plain) continue;
    for (const [encoding, suffix] of kEncodings) {
      if (!accepted.has(encoding)) continue;
      const compressed = await openInside(root, relative + suffix).catch(() => null);
      if (compressed) {
        await plain.close();
        return { handle: compressed, encoding };
      }
    }
    return { handle: plain, encoding: null };
  }
  return null;
}

async function answer(request, response, { roots, isolated }) {
  const headers = { 'Cache-Control': 'no-cache', 'Cross-Origin-Resource-Policy': 'same-origin' };
  if (isolated) {
    headers['Cross-Origin-Opener-Policy'] = 'same-origin';
    headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
  }
  const refuse = (status, text, more = {}) => {
    response.writeHead(status, { ...headers, ...more, 'Content-Type': 'text/plain' }).end(`${text}\n`);
  };
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    refuse(405, 'method not allowed', { Allow: 'GET, HEAD' });
    return;
  }
  let file;
  try {
    const relative = requestedPath(request.url);
    file = await fileFor(roots, relative, request.headers['accept-encoding'] ?? '');
    if (!file) {
      refuse(404, 'not found');
      return;
    }
    const stat = await file.handle.stat();
    headers['Content-Type'] = kTypes[extname(relative)] ?? 'application/octet-stream';
    headers['Content-Length'] = stat.size;
    headers.Vary = 'Accept-Encoding';
    if (file.encoding) headers['Content-Encoding'] = file.encoding;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    const stream = file.handle.createReadStream();
    file = null;  // the stream closes the handle
    stream.on('error', () => response.destroy());
    stream.pipe(response);
  } catch (e) {
    if (e instanceof Refusal) refuse(e.status, e.message);
    else if (!response.headersSent) refuse(500, 'the file could not be read');
    else response.destroy();
  } finally {
    await file?.handle.close();
  }
}

// A server (not yet listening) for the files under `roots` (the first that has a name wins).
export function createPageServer({ roots, isolated }) {
  const server = createServer((request, response) => {
    answer(request, response, { roots, isolated }).catch(() => response.destroy());
  });
  server.on('clientError', (error, socket) => socket.destroy());
  return server;
}

function main() {
  const args = process.argv.slice(2);
  const plain = args.includes('--plain');
  const [folder = 'build/web', port = '8080'] = args.filter((a) => a !== '--plain');
  const server = createPageServer({ roots: [folder], isolated: !plain });
  server.listen(Number(port), '127.0.0.1', () => {
    const build = plain ? 'not isolated: Asyncify build' : 'cross-origin isolated: Worker build';
    console.log(`QUIZ DRILL on http://127.0.0.1:${server.address().port}/ (${build}); Ctrl+C stops`);
  });
}

if (process.argv[1] && fileURLToPath(import.meta.url) === resolve(process.argv[1])) main();
