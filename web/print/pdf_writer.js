// Draws a print job's page layout into a PDF with pdf-lib, as the desktop's cairo renderer draws
// the same pages: each text run in DejaVu Sans Mono sized so that one advance is exactly one
// printer cell, its baseline centred in the 12 pt line as cairo centres it, then the lines and
// fills of box-drawing characters, shades, blocks and underlines where the layout puts them.
// The layout is the JSON that host/web/printer_bridge.cpp makes (its header says the format).
//
// Takes pdf-lib and fontkit as arguments, so the page loads them only at the first print and a
// Node.js check can hand over the npm packages themselves.

const kStyleFaces = ['regular', 'bold', 'oblique', 'boldOblique'];  // style 1 bold + 2 italic
const kMaxSizeOfLine = 1.05;  // the desktop's cap on the font size, in lines

// A face of the printer's font: its pdf-lib font, and cairo's metrics of it at any size. The
// subset is named with a subset tag of its own (six capitals and "+"), as PDF readers expect of
// a subset font.
async function embedFace(doc, fontkit, ttfBytes, style) {
  const metrics = fontkit.create(new Uint8Array(ttfBytes));
  const customName = `QDRLP${'ABCD'[style]}+${metrics.postscriptName}`;
  const font = await doc.embedFont(ttfBytes, { subset: true, customName });
  const perEm = metrics.unitsPerEm;
  return {
    font,
    zeroAdvance: metrics.glyphForCodePoint(0x30).advanceWidth / perEm,  // of '0', per point
    ascent: metrics.ascent / perEm,
    descent: -metrics.descent / perEm,
  };
}

// The font size of a cell `pitchPt` wide and where the baseline sits below the cell's top.
function placeText(face, pitchPt, linePt) {
  const size = Math.min(pitchPt / face.zeroAdvance, linePt * kMaxSizeOfLine);
  const ascent = face.ascent * size;
  const descent = face.descent * size;
  return { size, baselineBelowTopPt: (linePt - (ascent + descent)) / 2 + ascent };
}

function drawItem(page, item, ctx) {
  const { PDFLib, layout, paper, faces } = ctx;
  const h = paper.height_pt;
  switch (item[0]) {
    case 't': {
      const [, row, xPt, pitchPt, style, text] = item;
      const face = faces[style];
      const { size, baselineBelowTopPt } = placeText(face, pitchPt, layout.line_pt);
      const top = paper.top_pt + row * layout.line_pt;
      page.drawText(text, {
        x: paper.left_pt + xPt,
        y: h - (top + baselineBelowTopPt),
        size,
        font: face.font,
        color: PDFLib.rgb(0, 0, 0),
      });
      return;
    }
    case 'l': {
      const [, x1, y1, x2, y2, widthPt, cap] = item;
      page.drawLine({
        start: { x: x1, y: h - y1 },
        end: { x: x2, y: h - y2 },
        thickness: widthPt,
        color: PDFLib.rgb(0, 0, 0),
        lineCap: cap === 1 ? PDFLib.LineCapStyle.Projecting : PDFLib.LineCapStyle.Butt,
      });
      return;
    }
    case 'f': {
      const [, x, y, w, fillH, ink] = item;
      page.drawRectangle({
        x,
        y: h - (y + fillH),
        width: w,
        height: fillH,
        color: PDFLib.rgb(1 - ink, 1 - ink, 1 - ink),
      });
      return;
    }
    default:
      throw new Error(`unknown item "${item[0]}" in a print layout`);
  }
}

// The styles (0..3) whose faces the layout's text needs.
function stylesUsed(layout) {
  const styles = new Set();
  for (const page of layout.pages) {
    for (const item of page.items) if (item[0] === 't') styles.add(item[4]);
  }
  return [...styles];
}

// Makes the PDF of `layout` (an object or its JSON text). `fontBytes(faceName)` gives the bytes
// of DejaVu Sans Mono's face 'regular', 'bold', 'oblique' or 'boldOblique'; only the faces the
// job uses are asked for. Returns the PDF's bytes.
export async function makePdf(layoutOrJson, { PDFLib, fontkit, fontBytes, title = 'QUIZ DRILL' }) {
  const layout = typeof layoutOrJson === 'string' ? JSON.parse(layoutOrJson) : layoutOrJson;
  const doc = await PDFLib.PDFDocument.create();
  doc.registerFontkit(fontkit);
  doc.setTitle(title);
  doc.setCreator('QUIZ DRILL');
  const faces = [];
  for (const style of stylesUsed(layout)) {
    faces[style] = await embedFace(doc, fontkit, await fontBytes(kStyleFaces[style]), style);
  }
  for (const paper of layout.pages) {
    const page = doc.addPage([paper.width_pt, paper.height_pt]);
    const ctx = { PDFLib, layout, paper, faces };
    for (const item of paper.items) drawItem(page, item, ctx);
  }
  return doc.save();
}

// The font files of the four faces, as Debian's fonts-dejavu-core names them.
export const kFaceFiles = {
  regular: 'DejaVuSansMono.ttf',
  bold: 'DejaVuSansMono-Bold.ttf',
  oblique: 'DejaVuSansMono-Oblique.ttf',
  boldOblique: 'DejaVuSansMono-BoldOblique.ttf',
};
