// node web/print/layout_to_pdf.mjs LAYOUT.json OUT.pdf
// The browser's PDF writer run by Node.js on a layout file, with the npm packages and the font
// files of fonts-dejavu-core: the browser tests compare its PDF with the desktop's.
import { readFile, writeFile } from 'node:fs/promises';
import * as PDFLib from 'pdf-lib';
import fontkit from '@pdf-lib/fontkit';
import { makePdf, kFaceFiles } from './pdf_writer.js';

const kFontFolder = process.env.QD_FONT_DIR ?? '/usr/share/fonts/truetype/dejavu';

const [layoutPath, outPath] = process.argv.slice(2);
if (!layoutPath || !outPath) {
  console.error('usage: node layout_to_pdf.mjs LAYOUT.json OUT.pdf');
  process.exit(2);
}
const pdf = await makePdf(await readFile(layoutPath, 'utf8'), {
  PDFLib,
  fontkit,
  fontBytes: (face) => readFile(`${kFontFolder}/${kFaceFiles[face]}`),
});
await writeFile(outPath, pdf);
