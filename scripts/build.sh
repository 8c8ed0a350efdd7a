#!/usr/bin/env bash
# Builds one configuration into build/NAME: release (the program) or check (tests, sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
config="${1:-release}"
case "$config" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  check) flags=(-DCMAKE_BUILD_TYPE=Debug -DQD_SANITIZE=ON -DQD_WERROR=ON) ;;
  *) echo "usage: scripts/build.sh [release|check]" >&2; exit 2 ;;
esac
cmake -S . -B "build/$config" -G Ninja "${flags[@]}" >/dev/null
cmake --build "build/$config" -j "$(nproc)"
