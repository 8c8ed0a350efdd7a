// node web/teacher/bundle.mjs OUT: the teacher's pages' scripts as the hub serves them, made with
// esbuild (pinned in web/package-lock.json) from the modules of this folder:
//   OUT/<name>_page.js  each page's module bundled with the modules it imports (uPlot too), so
//                       that a page asks for one script rather than waiting on a chain of them;
//   in each OUT/*.html  a head's <script type="module" src="X.js" data-inline></script> becomes
//                       a plain script holding X.js bundled, run as the head is read rather than
//                       after a fetch (class_head.js: the class page's calls start at once).
// Unbuilt, a data-inline tag loads its module as any other.
import { build } from 'esbuild';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const kInline = /<script type="module" src="([\w.-]+\.js)" data-inline><\/script>/g;
const kOptions = { bundle: true, target: 'es2022', minify: true, legalComments: 'none', logLevel: 'warning' };

const out = process.argv[2];
if (!out) {
  console.error('usage: node web/teacher/bundle.mjs OUT');
  process.exit(2);
}

const pages = readdirSync(here).filter((name) => name.endsWith('_page.js'));
await build({ ...kOptions, entryPoints: pages.map((name) => join(here, name)), outdir: out, format: 'esm' });

async function inlined(source) {
  const { outputFiles } = await build({ ...kOptions, entryPoints: [join(here, source)], format: 'iife', write: false });
  return outputFiles[0].text.trim().replaceAll('</script', '<\\/script');
}

for (const name of readdirSync(here).filter((n) => n.endsWith('.html'))) {
  const page = readFileSync(join(here, name), 'utf8');
  const scripts = new Map();
  for (const [, source] of page.matchAll(kInline)) scripts.set(source, await inlined(source));
  writeFileSync(join(out, name), page.replace(kInline, (_, source) => `<script>${scripts.get(source)}</script>`));
}
