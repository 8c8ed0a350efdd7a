// A static file server on 127.0.0.1 for the browser tests: `isolated` adds the two headers that
// make a page cross-origin isolated (the Worker build), without them the page loads the Asyncify
// build. Serves only files under `root`.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
};

export function serve(roots, { isolated }) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const relative = normalize(path.endsWith('/') ? `${path}index.html` : path).replace(/^[/\\]+/, '');
    if (relative.split(sep).includes('..')) {
      response.writeHead(403).end();
      return;
    }
    const headers = { 'Cache-Control': 'no-store' };
    if (isolated) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
    }
    for (const root of roots) {
      try {
        const body = await readFile(join(root, relative));
        headers['Content-Type'] = kTypes[extname(relative)] ?? 'application/octet-stream';
        response.writeHead(200, headers).end(body);
        return;
      } catch {
        // not under this root: try the next
      }
    }
    response.writeHead(404, headers).end('not found');
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}
