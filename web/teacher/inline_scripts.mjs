// node web/teacher/inline_scripts.mjs DIR: in each page of DIR, a <script type="module" src="X.js"
// data-inline></script> becomes a plain script holding X.js bundled with what it imports (esbuild,
// pinned in web/package-lock.json), run as the page's head is read instead of after a fetch.
// Unbuilt, the same tag loads X.js as a module: the page works either way.
import { build } from 'esbuild';
import { readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const kTag = /<script type="module" src="([\w.-]+\.js)" data-inline><\/script>/g;

async function bundled(file) {
  const { outputFiles } = await build({ entryPoints: [file], bundle: true, format: 'iife', minify: true,
                                        write: false, logLevel: 'warning' });
  return outputFiles[0].text.trim().replaceAll('</script', '<\\/script');
}

const dir = process.argv[2];
for (const name of readdirSync(dir).filter((n) => n.endsWith('.html'))) {
  const page = readFileSync(join(dir, name), 'utf8');
  const sources = [...page.matchAll(kTag)].map((m) => m[1]);
  if (sources.length === 0) continue;
  const scripts = new Map();
  for (const source of sources) scripts.set(source, await bundled(join(dir, source)));
  writeFileSync(join(dir, name), page.replace(kTag, (_, source) => `<script>${scripts.get(source)}</script>`));
}
