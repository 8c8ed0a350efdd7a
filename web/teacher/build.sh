#!/usr/bin/env bash
# web/teacher/build.sh OUT: puts the teacher's pages into OUT/teacher/: the pages, their style, each
# page's script bundled with what it imports (bundle.mjs, with esbuild and uPlot from
# web/node_modules as web/package-lock.json pins them) and uPlot's style in OUT/teacher/vendor/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$1/teacher"
rm -rf "$out"
mkdir -p "$out/vendor"
cp "$here"/*.css "$out/"
cp "$here/../node_modules/uplot/dist/uPlot.min.css" "$out/vendor/"
node "$here/bundle.mjs" "$out"
