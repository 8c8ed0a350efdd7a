#!/usr/bin/env bash
# web/teacher/build.sh OUT: puts the teacher's pages into OUT/teacher/, with the chart library
# (uPlot, from web/node_modules as web/package-lock.json pins it) in OUT/teacher/vendor/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$1/teacher"
rm -rf "$out"
mkdir -p "$out/vendor"
cp "$here"/*.html "$here"/*.js "$here"/*.css "$out/"
cp "$here/../node_modules/uplot/dist/uPlot.esm.js" "$here/../node_modules/uplot/dist/uPlot.min.css" "$out/vendor/"
