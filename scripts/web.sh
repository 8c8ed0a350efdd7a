#!/usr/bin/env bash
# QUIZ DRILL in a browser tab. Installs what is missing (emscripten, Node.js, Chromium for the
# browser tests, the npm packages of web/package-lock.json), compiles the program once with
# emscripten (each folder's files as one unit, cmake/unity.cmake), links it twice (the Worker
# build and the Asyncify build) and puts the page into build/web/, a folder of static files that
# any static web server can serve; the class hub's teacher pages go into build/web/teacher/.
#
#   scripts/web.sh              install and build build/web/
#   scripts/web.sh serve [PORT] the same, then serve it on http://127.0.0.1:PORT/ (default 8080)
#                               with the headers that let it run the Worker build
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# The PC font and the help file, made by the build machine's own tools as for the desktop.
build_tools() {
  local tools=build/web-tools
  mkdir -p "$tools"
  [ "$tools/font_to_cpp" -nt tools/font_to_cpp.cpp ] ||
    g++ -std=c++20 -O2 tools/font_to_cpp.cpp -lz -o "$tools/font_to_cpp"
  "$tools/font_to_cpp" /usr/share/consolefonts/cp865-8x14.psf.gz \
    /usr/share/consolefonts/Uni2-VGA14.psf.gz "$tools/font_8x14.cpp.new"
  cmp -s "$tools/font_8x14.cpp.new" "$tools/font_8x14.cpp" || mv "$tools/font_8x14.cpp.new" "$tools/font_8x14.cpp"
  rm -f "$tools/font_8x14.cpp.new"
  g++ -std=c++20 -O2 -Itools/help_builder tools/help_builder/help_builder.cpp \
    tools/help_builder/main.cpp -o "$tools/build_help"
  # The help file as the browser's: its pages on files and printouts say where they are there.
  node web/help_in_browser.mjs data/help/quizdrill_help.txt "$tools/quizdrill_help.txt"
  "$tools/build_help" "$tools/quizdrill_help.txt" "$tools/QUIZDRIL.HLP"
  # The program's icon, drawn by its own turtle strings as for the desktop (tools/icon).
  if [ ! -x "$tools/make_icon" ] || [ -n "$(find tools/icon src/console -newer "$tools/make_icon" -name '*.[ch]*' | head -1)" ]; then
    g++ -std=c++20 -O1 -Isrc -Itools/icon tools/icon/main.cpp tools/icon/icon_art.cpp src/console/*.cpp \
      src/host/headless/screen_dumps.cpp "$tools/font_8x14.cpp" -lpng -lz -o "$tools/make_icon"
  fi
  mkdir -p "$tools/icons"
  "$tools/make_icon" "$tools/icons"
}

build_wasm() {
  # Debian's emcc runs its optimiser on Node.js and needs Debian's acorn from there.
  export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
  emcmake cmake -S src/host/web -B build/web-wasm -G Ninja -DCMAKE_UNITY_BUILD=ON \
    -DQD_FONT_SOURCE="$PWD/build/web-tools/font_8x14.cpp" >/dev/null
  cmake --build build/web-wasm -j "$jobs"
}

assemble() {
  local out=build/web
  rm -rf "$out"
  mkdir -p "$out"
  cp web/manifest.webmanifest web/sw.js "$out/"
  cp -r build/web-tools/icons "$out/icons"
  # The page with its style sheet in it, and the page's scripts, each with the modules it imports
  # (and the program's glue) in one file.
  node web/bundle.mjs build/web-wasm "$out"
  cp build/web-wasm/quizdrill-{worker,asyncify}.wasm "$out/"
  cp build/web-tools/QUIZDRIL.HLP data/QUIZDRIL.PDB "$out/"
  web/print/build.sh "$out"
  web/teacher/build.sh "$out"
  node web/service_worker_files.mjs "$out"
  node web/compress.mjs "$out"
}

scripts/install-deps.sh web
[ -f web/package-lock.json ] && { npm ls --prefix web --depth=0 >/dev/null 2>&1 ||
  npm ci --prefix web --no-audit --no-fund --loglevel=error; }
build_tools
build_wasm
assemble
echo "build/web/ is ready: serve it with scripts/web.sh serve, or put the folder on any static web server"

if [ "${1:-}" = serve ]; then
  exec node web/serve.mjs build/web "${2:-8080}"
fi
