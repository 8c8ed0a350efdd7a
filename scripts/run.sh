#!/usr/bin/env bash
# Installs what building and running need when it is missing, builds the program alone (no tests:
# those come with scripts/test.sh) and starts it in the working folder run/ (not ~/QuizDrill,
# unless the options choose a folder), with the options given to this script
# (scripts/run.sh --worksheets add --sheets 30). The program copies its shipped help file and
# printer database into run/ itself, from build/program/data/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
scripts/build.sh program
mkdir -p run
cd run
for option in "$@"; do
  case "$option" in --folder | --folder=* | --user-folder) exec ../build/program/quizdrill "$@" ;; esac
done
exec ../build/program/quizdrill --folder . "$@"
