// The desktop side of the browser tests: the headless program's screen shots and the desktop's
// PDF printer, run from the test build.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export class Desktop {
  // `buildDir` holds quizdrill, tests/quizdrill_print_bytes and data/QUIZDRIL.HLP;
  // `dataDir` the shipped data files (QUIZDRIL.PDB).
  constructor({ buildDir, dataDir }) {
    this.program = join(buildDir, 'quizdrill');
    this.printBytes = join(buildDir, 'tests', 'quizdrill_print_bytes');
    this.shippedFiles = [join(buildDir, 'data', 'QUIZDRIL.HLP'), join(dataDir, 'QUIZDRIL.PDB')];
  }

  // A fresh working folder with the shipped files, as the browser's is at its first visit.
  workingFolder() {
    const dir = mkdtempSync(join(tmpdir(), 'qd-web-'));
    for (const f of this.shippedFiles) copyFileSync(f, join(dir, f.split('/').pop()));
    return dir;
  }

  // Runs the headless program in `dir` with key-script `keys` and extra options.
  headless(dir, keys, options = []) {
    execFileSync(this.program, ['--headless', '--keys', keys, ...options], {
      cwd: dir,
      stdio: ['ignore', 'ignore', 'pipe'],
      timeout: 120_000,
    });
  }

  // The screen after `keys` as a PNG, and PNGs of the same screen at later moments and at other
  // clock readings (the program seeds its random colours from the clock): the pixels in which
  // they differ are the screen's clock-dependent areas.
  shots(dir, keys) {
    const phases = [0.3, 0.7, 1.5];
    const script = `${keys} ${phases.map((s, i) => `<wait ${s}> <shot phase${i}.png>`).join(' ')}`;
    const clocks = [['00:00:01', '01-01-2026'], ['06:17:43', '02-29-2028'], ['09:31:05', '07-04-2026'],
                    ['13:13:13', '11-11-2030'], ['17:45:30', '03-15-2027'], ['23:59:58', '12-31-2027']];
    this.headless(dir, keys, ['--shot', 'base.png']);
    this.headless(dir, script, ['--shot', 'last.png']);
    clocks.forEach(([time, date], i) => {
      this.headless(dir, keys, ['--shot', `clock${i}.png`, '--time', time, '--date', date]);
    });
    const read = (name) => readFileSync(join(dir, name)).toString('base64');
    return {
      expected: read('base.png'),
      variants: [...phases.map((_, i) => read(`phase${i}.png`)), read('last.png'),
                 ...clocks.map((_, i) => read(`clock${i}.png`))],
    };
  }

  // The desktop PDF printer's PDF of one byte stream as one job.
  printedPdf(bytes, paper = 'letter') {
    const dir = mkdtempSync(join(tmpdir(), 'qd-print-'));
    writeFileSync(join(dir, 'job.prn'), bytes);
    execFileSync(this.printBytes, [join(dir, 'job.prn'), dir, paper], { stdio: 'pipe' });
    return {
      pdfPath: join(dir, 'printouts', 'quizdrill-0001.pdf'),
      layout: readFileSync(join(dir, 'layout.json'), 'utf8'),
    };
  }
}

// The text of a PDF as pdftotext reads it, page by page.
export function pdfText(path) {
  return execFileSync('pdftotext', [path, '-'], { encoding: 'utf8' });
}

// The words of a PDF with where they start: {page, text, x, y} (points from the top left).
export function pdfWords(path) {
  const xml = execFileSync('pdftotext', ['-bbox', path, '-'], { encoding: 'utf8' });
  const words = [];
  let page = 0;
  for (const m of xml.matchAll(/<page |<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)<\/word>/g)) {
    if (m[0] === '<page ') {
      page++;
    } else {
      words.push({ page, text: m[3], x: Number(m[1]), y: Number(m[2]) });
    }
  }
  return words;
}

export function pdfInfo(path) {
  const info = execFileSync('pdfinfo', [path], { encoding: 'utf8' });
  const field = (name) => new RegExp(`^${name}:\\s*(.*)$`, 'm').exec(info)?.[1] ?? '';
  return { pages: Number(field('Pages')), pageSize: field('Page size') };
}

// The fonts of a PDF as pdffonts lists them: {name, embedded, subset}.
export function pdfFonts(path) {
  const lines = execFileSync('pdffonts', [path], { encoding: 'utf8' }).split('\n').slice(2);
  return lines.filter(Boolean).map((line) => {
    const f = line.trim().split(/\s+/);
    const [emb, sub] = f.slice(-5, -3);
    return { name: f[0], embedded: emb === 'yes', subset: sub === 'yes' };
  });
}
