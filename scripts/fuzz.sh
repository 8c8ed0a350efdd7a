#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each over its committed seed corpus
# (tests/fuzz_corpus/NAME) for a fixed number of runs. New inputs go to a scratch copy, so the
# committed corpus only changes by hand.
#
#   scripts/fuzz.sh            2000 runs per target (what scripts/test.sh runs)
#   scripts/fuzz.sh 1000000    a long run; add a crash it finds to the corpus and a test for it
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-2000}"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQD_FUZZ=ON -DQD_TESTS=OFF -DQD_BENCHMARKS=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
failed=0
for target in build/fuzz/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  work=$(mktemp -d)
  [ -d "tests/fuzz_corpus/$name" ] && cp -r "tests/fuzz_corpus/$name/." "$work/"
  if "$target" -runs="$runs" -max_len=4096 -timeout=10 -rss_limit_mb=1024 \
      -malloc_limit_mb=512 "$work" >"$work.log" 2>&1; then
    echo "fuzz $name: $runs runs, no finding"
  else
    echo "fuzz $name: FINDING"; tail -40 "$work.log"; failed=1
  fi
  rm -rf "$work" "$work.log"
done
exit $failed
