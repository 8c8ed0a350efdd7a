#!/usr/bin/env bash
# Installs what building and running need when it is missing, builds the program alone (no tests:
# those come with scripts/test.sh) and starts it in the working folder run/, with the options
# given to this script (scripts/run.sh --worksheets add --sheets 30). The program copies its
# shipped help file and printer database into run/ itself, from build/program/data/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
scripts/build.sh program
mkdir -p run
cd run
exec ../build/program/quizdrill "$@"
