#!/usr/bin/env bash
# Lays out every C++ file of the repository as .clang-format says (clang-format 14).
#
#   scripts/format.sh          rewrites the files that differ
#   scripts/format.sh --check  changes nothing; names each file that differs and fails if any
#                              does (what scripts/test.sh runs)
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
case "${1:-}" in
  --check) clang-format-14 --dry-run -Werror "${files[@]}" ;;
  "") clang-format-14 -i "${files[@]}" ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac
