#!/usr/bin/env bash
# Makes the golden screen shots of the tests again (tests/golden/, each with the key script
# tests/golden/shots.txt gives it) with the program of a build, after a deliberate change of the
# drawing. Look at every changed shot before committing it: a golden made by the code under test
# proves nothing until a person has checked it.
#
#   scripts/rebaseline.sh [BUILD]   BUILD is a build folder (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
program="$(realpath "${1:-build/release}")/quizdrill"
[ -x "$program" ] || { echo "rebaseline: no program at $program (scripts/build.sh release)" >&2; exit 2; }
golden="$PWD/tests/golden"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
while read -r name keys; do
  case "$name" in ''|'#'*) continue ;; esac
  (cd "$scratch" && "$program" --headless --keys "$keys" --shot "$scratch/$name")
  if cmp -s "$scratch/$name" "$golden/$name"; then
    echo "unchanged: tests/golden/$name"
  else
    cp "$scratch/$name" "$golden/$name"
    echo "made again: tests/golden/$name (look at it before committing)"
  fi
done < "$golden/shots.txt"
