#!/usr/bin/env bash
# web/print/build.sh OUT: copies the page's printer into OUT/print/: the printouts list, the PDF
# writer, pdf-lib and fontkit from web/node_modules (install them first with
# `npm ci --prefix web`), and DejaVu Sans Mono from Debian's fonts-dejavu-core.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:?usage: web/print/build.sh OUT}/print"
modules="$here/../node_modules"
fonts="${QD_FONT_DIR:-/usr/share/fonts/truetype/dejavu}"

mkdir -p "$out/vendor" "$out/fonts"
cp "$here/printouts.js" "$here/pdf_writer.js" "$out/"
cp "$modules/pdf-lib/dist/pdf-lib.esm.min.js" "$out/vendor/pdf-lib.js"
# fontkit's ES build imports pako by a bare name, which a page cannot resolve; its UMD build holds
# pako, so it is wrapped as a module.
{
  echo 'const module = { exports: {} }; const exports = module.exports;'
  cat "$modules/@pdf-lib/fontkit/dist/fontkit.umd.min.js"
  echo
  echo 'export default module.exports;'
} >"$out/vendor/fontkit.js"
for face in DejaVuSansMono DejaVuSansMono-Bold DejaVuSansMono-Oblique DejaVuSansMono-BoldOblique; do
  cp "$fonts/$face.ttf" "$out/fonts/"
done
