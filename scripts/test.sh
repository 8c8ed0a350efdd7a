#!/usr/bin/env bash
# Installs what is missing, builds with sanitizers and warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh check
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/check --output-on-failure -j "$(nproc)"
# Every reader of outside input under libFuzzer, for a short fixed number of runs.
scripts/fuzz.sh 2000
