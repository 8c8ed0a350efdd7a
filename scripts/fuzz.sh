#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each over its committed seed corpus
# (tests/fuzz_corpus/NAME) for a fixed number of runs, as many targets at once as there are
# cores (CTest tests labelled `fuzz`, see fuzz/CMakeLists.txt). New inputs go to a scratch
# folder, so the committed corpus only changes by hand.
#
#   scripts/fuzz.sh            2000 runs per target (what scripts/test.sh runs)
#   scripts/fuzz.sh 1000000    a long run; add a crash it finds to the corpus and a test for it
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-2000}"
# Optimised (-O1 keeps the stack traces readable): the screens at -O0 under the sanitizers run
# several times slower.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g" \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DQD_FUZZ=ON -DQD_FUZZ_RUNS="$runs" -DQD_TESTS=OFF -DQD_BENCHMARKS=OFF >/dev/null
cmake --build build/fuzz -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
ctest --test-dir build/fuzz/fuzz -L fuzz --output-on-failure -j "${FUZZ_JOBS:-$(nproc)}"
