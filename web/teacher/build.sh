#!/usr/bin/env bash
# web/teacher/build.sh OUT: puts the teacher's pages into OUT/teacher/, with the chart library
# (uPlot, from web/node_modules as web/package-lock.json pins it) in OUT/teacher/vendor/, and the
# scripts a page's head marks data-inline put into the page (inline_scripts.mjs).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$1/teacher"
rm -rf "$out"
mkdir -p "$out/vendor"
cp "$here"/*.html "$here"/*.js "$here"/*.css "$out/"
cp "$here/../node_modules/uplot/dist/uPlot.esm.js" "$here/../node_modules/uplot/dist/uPlot.min.css" "$out/vendor/"
node "$here/inline_scripts.mjs" "$out"
