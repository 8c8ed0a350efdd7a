// node web/bundle.mjs GLUE_DIR OUT: the page with its style sheet in it, and the scripts the page
// starts with, each bundled with esbuild (web/package-lock.json pins it) into one file, so that
// none of them waits for the fetch of a module it imports before the next can be asked for:
//   OUT/index.html       the page, style.css in it (one request fewer before the first frame,
//                        whose paint waits for the page's style)
//   OUT/main.js          the page's module
//   OUT/worker.js        the Worker build's worker, with the program's glue (GLUE_DIR/quizdrill-worker.js)
//   OUT/page_program.js  the Asyncify build's side, with its glue (GLUE_DIR/quizdrill-asyncify.js),
//                        as a classic script whose exports are `self.qdPageProgram`
// The page loads page_program.js only where it runs the Asyncify build, and print/printouts.js
// stays a module of its own (web/print/build.sh puts it there). page_program.js is a classic
// script because the browser keeps the compiled code of the classic scripts its service worker
// keeps (compiled at the worker's install), and not of modules: on a repeat visit the largest
// script of the start is neither parsed nor compiled function by function.
import { build } from 'esbuild';
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const kApart = new Set(['./page_program.js', './print/printouts.js']);
const kGlue = /^\.\/quizdrill-(worker|asyncify)\.js$/;

// The modules left apart stay imports; the program's glue comes from the emscripten build.
function pagePaths(glueDir) {
  return {
    name: 'page-paths',
    setup(bundler) {
      bundler.onResolve({ filter: /^\.\// }, (args) => {
        if (kApart.has(args.path)) return { path: args.path, external: true };
        if (kGlue.test(args.path)) return { path: resolve(glueDir, args.path) };
        return undefined;
      });
    },
  };
}

const [glueDir, out] = process.argv.slice(2);
if (!glueDir || !out) {
  console.error('usage: node web/bundle.mjs GLUE_DIR OUT');
  process.exit(2);
}
const common = { outdir: out, bundle: true, target: 'es2022', minify: true, legalComments: 'none', logLevel: 'warning',
                 plugins: [pagePaths(glueDir)] };
await build({ ...common, entryPoints: ['main.js', 'worker.js'].map((name) => join(here, name)), format: 'esm' });
// The page's folder is page_program.js's own (index.html loads it from there).
await build({ ...common, entryPoints: [join(here, 'page_program.js')], format: 'iife', globalName: 'qdPageProgram',
              define: { 'import.meta.url': 'document.baseURI' } });
// The page, its style sheet in it.
const kStyleLink = '<link rel="stylesheet" href="style.css">';
const page = readFileSync(join(here, 'index.html'), 'utf8');
if (!page.includes(kStyleLink)) throw new Error(`index.html has no ${kStyleLink}`);
writeFileSync(join(out, 'index.html'), page.replace(kStyleLink, `<style>\n${readFileSync(join(here, 'style.css'), 'utf8')}</style>`));
