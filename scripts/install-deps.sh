#!/usr/bin/env bash
# Installs the Debian packages QUIZ DRILL needs, when any is missing.
#
#   scripts/install-deps.sh run      what building and running the program needs (scripts/run.sh)
#   scripts/install-deps.sh          that and what the tests, fuzzers and benchmarks need
#   scripts/install-deps.sh package  what building the program needs and the Debian packaging tools
#   scripts/install-deps.sh web      the browser build and its tests (scripts/web.sh)
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config          # toolchain
  libsdl2-dev                                           # the window, keyboard and speaker
  libpng-dev zlib1g-dev                                 # PNG screen dumps
  libcairo2-dev libfreetype-dev fonts-dejavu-core       # printouts as PDF
  console-data console-setup-linux                      # the 8x14 PC font (taken at build time)
  libcpp-httplib-dev libssl-dev nlohmann-json3-dev      # the class hub: HTTP(S) and JSON
  libsodium-dev libsqlite3-dev libpq-dev                # its passwords, tokens and databases
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev            # tests and benchmarks
  libbrotli-dev                                         # the hub's tests: files compressed ahead
  clang-14 libclang-rt-14-dev                           # the check build: sanitizers, fuzzers
  clang-format-14                                       # the layout check
  xvfb                                                  # the virtual display of the window tests
  libx11-dev libxtst-dev                                # the window probe of those tests
  poppler-utils                                         # PDFs read by the browser and package tests
  postgresql-15                                         # the hub's tests against a real PostgreSQL
  curl openssl                                          # the installed hub's check; a test certificate
)
package_packages=(
  dpkg-dev debhelper lintian                            # dpkg-buildpackage and its checks
  desktop-file-utils appstream file                     # the menu entry, metainfo, icons checked
)
web_packages=(
  emscripten                                            # the program compiled to WebAssembly
  g++ cmake ninja-build zlib1g-dev libpng-dev          # the font, help and icon tools of that build
  console-data console-setup-linux fonts-dejavu-core    # the PC font and the printouts' font
  nlohmann-json3-dev                                    # the outbox's JSON lines
  chromium                                              # the browser tests
)
# Any Node.js with npm will do for the page's packages; Debian's when there is none.
command -v node >/dev/null && command -v npm >/dev/null || web_packages+=(nodejs npm)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  web) packages=("${web_packages[@]}") ;;
  *) echo "usage: scripts/install-deps.sh [run|test|package|web]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# A fresh machine's own apt (unattended upgrades at boot) may hold the lock for a while: wait for
# it rather than fail.
apt=(apt-get -o DPkg::Lock::Timeout=600)
$sudo "${apt[@]}" update -q
$sudo "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
