#!/usr/bin/env bash
# Runs the libFuzzer targets of the check build (scripts/build.sh check: clang, the sanitizers)
# over their committed seed corpus (tests/fuzz_corpus/NAME) for a fixed number of runs, as many
# targets at once as there are cores (CTest tests labelled `fuzz`, see fuzz/CMakeLists.txt). New
# inputs go to a scratch folder, so the committed corpus only changes by hand.
#
#   scripts/fuzz.sh            2000 runs per target (what the whole suite runs)
#   scripts/fuzz.sh 1000000    a long run; add a crash it finds to the corpus and a test for it
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh check
QD_FUZZ_RUNS="${1:-2000}" ctest --test-dir build/check -L fuzz --output-on-failure \
  --timeout 86400 -j "${FUZZ_JOBS:-$(nproc)}"
