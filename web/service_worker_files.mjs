// node web/service_worker_files.mjs FOLDER: writes into FOLDER/sw.js the list of the build's
// files (all but the compressed copies, sw.js itself and the class hub's teacher pages, which
// are of no use without the hub) and a digest of their contents, so that the service worker
// keeps exactly this build and a changed build is a new service worker.
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';

function* files(folder, root = folder) {
  for (const name of readdirSync(folder).sort()) {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) {
      if (relative(root, path) !== 'teacher') yield* files(path, root);
    }
    else if (!/\.(br|gz)$/.test(name) && name !== 'sw.js') yield relative(root, path);
  }
}

const [folder] = process.argv.slice(2);
if (!folder) {
  console.error('usage: node web/service_worker_files.mjs FOLDER');
  process.exit(2);
}
const names = [...files(folder)];
const digest = createHash('sha256');
for (const name of names) digest.update(name).update('\0').update(readFileSync(join(folder, name)));
const sw = join(folder, 'sw.js');
const text = readFileSync(sw, 'utf8')
  .replace("'BUILD_DIGEST'", `'${digest.digest('hex').slice(0, 16)}'`)
  .replace('BUILD_FILES', JSON.stringify(['./', ...names]));
writeFileSync(sw, text);
