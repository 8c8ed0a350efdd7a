#!/usr/bin/env bash
# Installs what is missing, builds QUIZ DRILL and starts it in the working folder run/, which
# holds the program's files (setup, headers, installed printer, help, printer database, printouts/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release
mkdir -p run
for f in data/*; do
  [ -e "$f" ] || continue
  [ -e "run/$(basename "$f")" ] || cp "$f" run/
done
cd run
exec ../build/release/quizdrill "$@"
