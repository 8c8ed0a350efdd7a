// node web/help_in_browser.mjs IN OUT: the help text of the browser's build. The pages that speak
// of folders and of printouts/ say instead where the files and printouts are in the browser. A
// passage that is no longer in the help text fails the build, so that the two are kept together.
import { readFileSync, writeFileSync } from 'node:fs';

const kInTheBrowser = [
  [` Printouts are saved as PDF files in the folder printouts/. In the
 window, F12 opens the last one in your PDF viewer.`,
   ` In the browser, printouts are listed as PDF files beside the
 screen, to open, download or delete.`],
  [` QUIZ DRILL keeps all its files in the folder QuizDrill of your home
 folder (~/QuizDrill), or in the folder given with --folder:`,
   ` In the browser, QUIZ DRILL keeps its files in the browser itself,
 on this device:`],
  ['   printouts/     every printout, as a PDF file',
   '   Printouts      beside the screen, as PDF files'],
  [` A missing setup file is made again with the default values. Copy
 these files to keep a class's setup and headers, or to move them to
 another computer.`,
   ` A missing setup file is made again with the default values. The
 files panel beside the screen downloads them, and takes them back
 from the desktop program, to keep a class's setup and headers.`],
];

const [input, output] = process.argv.slice(2);
if (!output) {
  console.error('usage: node web/help_in_browser.mjs IN OUT');
  process.exit(2);
}
let text = readFileSync(input, 'utf8');
for (const [desktop, browser] of kInTheBrowser) {
  if (!text.includes(desktop)) {
    console.error(`help_in_browser: the help text no longer holds:\n${desktop}`);
    process.exit(1);
  }
  text = text.replace(desktop, browser);
}
writeFileSync(output, text);
