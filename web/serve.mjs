// A static server for the built page on 127.0.0.1, with the two headers that make the page
// cross-origin isolated (so it runs the Worker build):
//   node web/serve.mjs FOLDER [PORT]      (scripts/web.sh serve [PORT])
// --plain leaves the headers out (the Asyncify build, as most static hosting serves it).
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';

const args = process.argv.slice(2);
const plain = args.includes('--plain');
const [folder = 'build/web', port = '8080'] = args.filter((a) => a !== '--plain');
const root = resolve(folder);
const kTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8', '.wasm': 'application/wasm', '.json': 'application/json',
  '.ttf': 'font/ttf', '.pdf': 'application/pdf',
};

function fileFor(url) {
  const path = decodeURIComponent(new URL(url, 'http://host').pathname);
  const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
  if (file !== root && !file.startsWith(root + sep)) return null;  // outside the folder
  try {
    return statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

createServer((request, response) => {
  const file = request.method === 'GET' || request.method === 'HEAD' ? fileFor(request.url) : null;
  const headers = { 'Cache-Control': 'no-cache', 'Cross-Origin-Resource-Policy': 'same-origin' };
  if (!plain) {
    headers['Cross-Origin-Opener-Policy'] = 'same-origin';
    headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
  }
  if (!file) {
    response.writeHead(404, { ...headers, 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  headers['Content-Type'] = kTypes[extname(file)] ?? 'application/octet-stream';
  response.writeHead(200, headers);
  if (request.method === 'HEAD') response.end();
  else createReadStream(file).pipe(response);
}).listen(Number(port), '127.0.0.1', () => {
  console.log(`QUIZ DRILL on http://127.0.0.1:${port}/ (${plain ? 'not isolated: Asyncify build' : 'cross-origin isolated: Worker build'}); Ctrl+C stops`);
});
