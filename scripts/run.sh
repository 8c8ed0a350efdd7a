#!/usr/bin/env bash
# Installs what building and running need when it is missing, builds the program alone (no tests:
# those come with scripts/test.sh) and starts it in the working folder run/, which holds the
# program's files (setup, headers, installed printer, help, printer database, printouts/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
scripts/build.sh program
mkdir -p run
for f in data/* build/program/data/*; do
  [ -f "$f" ] || continue
  case "$(basename "$f")" in
    QUIZDRIL.HLP|QUIZDRIL.PDB) cp -u "$f" run/ ;;        # shipped, refreshed when newer
    *) [ -e "run/$(basename "$f")" ] || cp "$f" run/ ;;  # never overwrite a user's file
  esac
done
cd run
exec ../build/program/quizdrill "$@"
