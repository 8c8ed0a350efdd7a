#!/usr/bin/env bash
# Builds one configuration into build/NAME:
#   release   the program, its tests and benchmarks, optimised
#   check     the tests and the fuzz targets, with clang, AddressSanitizer and
#             UndefinedBehaviorSanitizer and warnings as errors; the program's code optimised
#             (-O2, the hub's left at -O0 as the sweeps never run it) so that the long screen
#             sweeps run fast, and instrumented for the fuzzers;
#             each folder's files compiled as one unit (cmake/unity.cmake); debug information
#             of lines only (-gline-tables-only), which is what the sanitizers' reports and a
#             debugger's backtrace need
#   program   the program alone (no tests, no benchmarks): what scripts/run.sh starts
set -euo pipefail
cd "$(dirname "$0")/.."
config="${1:-release}"
case "$config" in
  release) flags=(-DCMAKE_BUILD_TYPE=Release) ;;
  check) flags=(-DCMAKE_BUILD_TYPE=Debug -DQD_CORE_OPTIONS=-O2 -DQD_SANITIZE=ON -DQD_WERROR=ON
    -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only
    -DQD_FUZZ=ON -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_UNITY_BUILD=ON) ;;
  program) flags=(-DCMAKE_BUILD_TYPE=Release -DQD_TESTS=OFF -DQD_BENCHMARKS=OFF) ;;
  *) echo "usage: scripts/build.sh [release|check|program]" >&2; exit 2 ;;
esac
cmake -S . -B "build/$config" -G Ninja "${flags[@]}" >/dev/null
cmake --build "build/$config" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
