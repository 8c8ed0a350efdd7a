// node web/compress.mjs FOLDER: writes NAME.br and NAME.gz beside every page file under FOLDER
// that compresses well (the program, its glue, the page, the PDF code and fonts), for a server
// that sends them as they are (web/serve.mjs, or nginx's gzip_static and brotli_static).
import { readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const kCompressed = new Set(['.wasm', '.js', '.mjs', '.css', '.html', '.json', '.webmanifest', '.svg', '.ttf',
                             '.HLP', '.PDB']);

function* pageFiles(folder) {
  for (const name of readdirSync(folder)) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) yield* pageFiles(path);
    else if (kCompressed.has(extname(name))) yield path;
  }
}

const [folder] = process.argv.slice(2);
if (!folder) {
  console.error('usage: node web/compress.mjs FOLDER');
  process.exit(2);
}
for (const path of pageFiles(folder)) {
  const bytes = readFileSync(path);
  writeFileSync(`${path}.gz`, gzipSync(bytes, { level: 9 }));
  writeFileSync(`${path}.br`, brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
}
