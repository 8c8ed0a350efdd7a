// Debian's Chromium through playwright-core (from web/node_modules), started as the tests and
// the benchmark want it: headless, no network of its own, a fresh profile.
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const require = createRequire(join(repo, 'web', 'package.json'));
const { chromium } = require('playwright-core');

// QD_CHROMIUM, else chromium on PATH, else Debian's place for it.
function chromiumPath() {
  if (process.env.QD_CHROMIUM) return process.env.QD_CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    return '/usr/bin/chromium';
  }
}

// playwright gives each launch a fresh --user-data-dir of its own. `extraArgs` go before these,
// `ignoreDefaultArgs` as for playwright's launch.
export function launchChromium({ extraArgs = [], ignoreDefaultArgs } = {}) {
  const args = [...extraArgs, '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args, ignoreDefaultArgs });
}
