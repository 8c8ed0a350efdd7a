#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each over its committed seed corpus
# (tests/fuzz_corpus/NAME) for a fixed number of runs, as many targets at once as there are
# cores. New inputs go to a scratch copy, so the committed corpus only changes by hand.
#
#   scripts/fuzz.sh            2000 runs per target (what scripts/test.sh runs)
#   scripts/fuzz.sh 1000000    a long run; add a crash it finds to the corpus and a test for it
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-2000}"
# Optimised (-O1 keeps the stack traces readable): a run of the screens at -O0 under the
# sanitizers is several times slower.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g" \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQD_FUZZ=ON -DQD_TESTS=OFF -DQD_BENCHMARKS=OFF >/dev/null
cmake --build build/fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Fuzzes one target in scratch/NAME; its log goes to scratch/NAME.log, its verdict to NAME.ok.
fuzz_one() {
  local target=$1 name work
  name=$(basename "$target" _fuzz)
  work="$scratch/$name"
  mkdir -p "$work"
  [ -d "tests/fuzz_corpus/$name" ] && cp -r "tests/fuzz_corpus/$name/." "$work/"
  if "$target" -runs="$runs" -max_len=4096 -timeout=10 -rss_limit_mb=1024 \
      -malloc_limit_mb=512 "$work" >"$work.log" 2>&1; then
    touch "$work.ok"
  fi
}

jobs_at_once="${FUZZ_JOBS:-$(nproc)}"
for target in build/fuzz/fuzz/*_fuzz; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do wait -n; done
  fuzz_one "$target" &
done
wait

failed=0
for target in build/fuzz/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  if [ -e "$scratch/$name.ok" ]; then
    echo "fuzz $name: $runs runs, no finding"
  else
    echo "fuzz $name: FINDING"; tail -40 "$scratch/$name.log"; failed=1
  fi
done
exit $failed
