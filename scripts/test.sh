#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ files and that the folders of src/
# include each other in no cycle, builds with sanitizers and warnings as errors, and runs every
# test: the whole CTest suite (unit, headless screen, fault-sweep, soak, real-window tests and the
# fuzz targets for a short fixed number of runs), the hub's tests against a PostgreSQL server of
# their own, the browser tests, the teacher pages, and last the Debian package, run from a
# scratch root and built twice to the same bytes.
#
# The log has a heading per phase with its time, and ends with one line per phase and a closing
# "N passed, N failed" for the whole run (each CTest test and browser check counts, any other
# phase counts as one), each phase with its wall and processor time. The browser build runs
# beside the check build from the start, the browser tests and the teacher pages beside CTest and
# the PostgreSQL tests; the package is built twice at once at the lowest priority, in what the
# rest leaves idle. The real-window tests run last and alone. The logs of the phases run beside
# the foreground follow in turn.
set -uo pipefail
cd "$(dirname "$0")/.."

logs=$(mktemp -d)
scratch=/tmp
trap 'rm -rf "$logs"; [ "$scratch" = /tmp ] || rm -rf "$scratch"' EXIT
summary=()
passed=0
failed=0

# The checks one phase's output counts: a closing "P passed, F failed" (the browser tests', and
# tests/ctest_batched.sh's for every GoogleTest case), else CTest's "N% tests passed, F tests
# failed out of T"; any other phase is one check. "passed failed".
Counts() {
  local log=$1 status=$2 line p=0 f=0
  line=$(grep -aE '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    read -r p _ f _ <<<"$line"
  else
    line=$(grep -aE '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
    if [ -n "$line" ]; then
      f=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
      p=$(($(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line") - f))
    elif [ "$status" -eq 0 ]; then
      p=1
    fi
  fi
  # A phase that failed counts a failure even when its own count missed it (a crash, no output).
  [ "$status" -ne 0 ] && [ "$f" -eq 0 ] && f=1
  echo "$p $f"
}

# The processor time (user and system, in whole seconds) of this shell's finished children: a
# phase's share of the machine, which on a busy one its wall time does not show. `times` writes
# to a file and the figure goes into a variable, as a command substitution would run it in a child
# with no children of its own: CpuSeconds VARIABLE.
CpuSeconds() {
  local file="$logs/times.$BASHPID"
  times >"$file"
  read -r "$1" < <(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, "m"); s += t[1] * 60 + t[2] }
    printf "%d\n", s }' "$file")
}

# Adds a finished phase to the summary: NAME STATUS SECONDS CPU-SECONDS LOG.
Record() {
  local name=$1 status=$2 took=$3 cpu=$4 log=$5 p f result=passed
  read -r p f < <(Counts "$log" "$status")
  passed=$((passed + p))
  failed=$((failed + f))
  [ "$status" -eq 0 ] || result=FAILED
  summary+=("$(printf '  %-34s %-7s %5d s  %5d s CPU   %d passed, %d failed' "$name" "$result" \
    "$took" "$cpu" "$p" "$f")")
  printf '==== %s: %s in %d s (%d s CPU)\n' "$name" "$result" "$took" "$cpu"
}

# Runs one phase in the foreground under its heading: phase NAME COMMAND [ARG]... Its processor
# time is taken in the subshell that runs it, which has no other children: this shell's own also
# has those of the work beside it that ended meanwhile.
phase() {
  local name=$1 start=$SECONDS log="$logs/phase.log"
  shift
  printf '\n==== %s\n' "$name"
  {
    "$@"
    local status=$? cpu
    CpuSeconds cpu
    echo "$cpu" >"$logs/phase.cpu"
    exit "$status"
  } 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  Record "$name" "$status" $((SECONDS - start)) "$(cat "$logs/phase.cpu")" "$log"
  return "$status"
}

# A phase that could not run because one before it failed.
skipped() {
  printf '\n==== %s: skipped (%s)\n' "$1" "$2"
  summary+=("$(printf '  %-34s %-7s %5s    %5s       (%s)' "$1" skipped - - "$2")")
  failed=$((failed + 1))
}

# A phase run beside the foreground, its log and "name status seconds cpu-seconds" kept for the
# foreground to show: side_phase RECORDS NICENESS NAME COMMAND [ARG]... (RECORDS names the file
# of the records, one for each line of work beside the foreground).
side_phase() {
  local records=$1 niceness=$2 name=$3 start=$SECONDS cpu end
  shift 3
  CpuSeconds cpu
  nice -n "$niceness" "$@" >"$logs/bg-$name.log" 2>&1
  local status=$?
  CpuSeconds end
  echo "$name $status $((SECONDS - start)) $((end - cpu))" >>"$logs/$records"
  return "$status"
}

# The background: the browser's tools and build, at once beside the check build, as the browser
# tests wait for it; then the package's tools and the package built twice, at the lowest
# priority, in what the check build and the tests leave idle. The two package builds are
# independent clean builds, run at once on one job each, so that one's single-threaded steps
# (configuring, debhelper, compressing) run while the other compiles.
background_work() {
  side_phase background 0 install-web-tools scripts/install-deps.sh web || return
  # The hub's package serves the browser build: without it there is no package to build.
  CMAKE_BUILD_PARALLEL_LEVEL=1 side_phase background 0 browser-build scripts/web.sh || return
  side_phase background 19 install-package-tools scripts/install-deps.sh package || return
  export QD_WERROR=ON CMAKE_BUILD_PARALLEL_LEVEL=1
  local again="$logs/package-again" first
  (side_phase background 19 package-build scripts/package.sh) &
  first=$!
  (QD_PACKAGE_DIR="$again" side_phase background 19 package-build-again scripts/package.sh --no-checks)
  local again_status=$?
  wait "$first" && [ "$again_status" -eq 0 ] &&
    side_phase background 19 package-reproducible tests/package/reproducible_test.sh \
      build/package/quizdrill_*.deb "$again"
}

# Waits until the work beside the foreground whose records are RECORDS has finished the phase
# NAME (or stopped before it): wait_for RECORDS NAME.
wait_for() {
  while kill -0 "$background" 2>/dev/null && ! grep -q "^$2 " "$logs/$1" 2>/dev/null; do
    sleep 1
  done
}

# Shows the phases of RECORDS finished since the last call, as if they had run here: their last
# lines (all of their end when they failed).
declare -A shown
show() {
  local records=$1 name status took cpu n=0
  [ -f "$logs/$records" ] || return 0
  while read -r name status took cpu; do
    n=$((n + 1))
    [ "$n" -gt "${shown[$records]:-0}" ] || continue
    printf '\n==== %s (beside the foreground)\n' "$name"
    if [ "$status" -eq 0 ]; then
      tail -n 3 "$logs/bg-$name.log"
    else
      tail -n 80 "$logs/bg-$name.log"
    fi
    Record "$name" "$status" "$took" "$cpu" "$logs/bg-$name.log"
  done <"$logs/$records"
  shown[$records]=$n
}

finish() {
  local cpu
  CpuSeconds cpu
  printf '\n==== summary\n'
  printf '%s\n' "${summary[@]}"
  printf '%d passed, %d failed (%d s, %d s CPU)\n' "$passed" "$failed" "$SECONDS" "$cpu"
  [ "$failed" -eq 0 ]
  exit
}

phase install scripts/install-deps.sh || finish
background_work &
background=$!

phase format scripts/format.sh --check
phase folder-cycles scripts/check-folder-cycles.sh
if ! phase check-build scripts/build.sh check; then
  skipped ctest "the check build failed"
  skipped hub-tests-postgres "the check build failed"
  skipped browser-tests "the check build failed"
  skipped teacher-pages "the check build failed"
  skipped window-tests "the check build failed"
  wait "$background"
  show background
  finish
fi

# The suite writes many small files in temporary folders, each pushed to the disk (fsync) as the
# program does: a folder in memory, where there is room, spares the disk.
if [ -w /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt 1048576 ]; then
  scratch=$(mktemp -d /dev/shm/quizdrill-tests-XXXXXX)
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Beside CTest and the PostgreSQL tests: the browser front end (both builds in build/web/), driven
# in Chromium against the headless shots and the desktop's PDFs of build/check, then the class
# hub's teacher pages in Chromium, against a real hub filled with a term of drills. They mostly
# wait on the browser, and so fill what the tests leave idle; CTest yields to them (nice 10). Their
# checks that measure real time judge it by the page's own clock, which a loaded machine does not
# put out of step with the program as it does the test's.
browser_line() {
  wait_for background browser-build
  [ -f build/web/index.html ] && grep -q "^browser-build 0 " "$logs/background" || return
  side_phase beside 0 browser-tests tests/web/run.sh
  side_phase beside 0 teacher-pages tests/teacher/run.sh
}
browser_line &
beside=$!

# Each GoogleTest binary's cases in a few processes, not one each (tests/ctest_batched.sh): under
# the sanitizers a test process costs more to start and end than most cases take.
phase ctest env TMPDIR="$scratch" nice -n 10 tests/ctest_batched.sh --test-dir build/check \
  --output-on-failure -j "$(nproc)" -LE window
show background

# The class hub's tests once more, against a PostgreSQL server of their own.
phase hub-tests-postgres env TMPDIR="$scratch" nice -n 10 tests/hub/with_postgres.sh \
  tests/ctest_batched.sh --test-dir build/check --output-on-failure -j "$(nproc)" -L hub

wait "$beside"
show background
show beside
if ! grep -q "^browser-build 0 " "$logs/background" 2>/dev/null || [ ! -f build/web/index.html ]; then
  skipped browser-tests "the browser build failed"
  skipped teacher-pages "the browser build failed"
fi

# The real-window tests measure real time (key repeat, the timer's rhythm, note lengths): they
# run last, when nothing else does.
wait "$background"
show background
if ! grep -q "^package-reproducible " "$logs/background" 2>/dev/null; then
  grep -q "^package-build " "$logs/background" 2>/dev/null ||
    skipped package-build "a background phase before it failed"
  skipped package-reproducible "a package build failed or did not run"
fi
phase window-tests env TMPDIR="$scratch" ctest --test-dir build/check --output-on-failure -L window

# The Debian package (its build is the one with GCC, so GCC's warnings are errors there as
# clang's are in the check build), unpacked into a scratch root and run from there.
if grep -q "^package-build 0 " "$logs/background"; then
  phase installed-package tests/package/installed_package_test.sh build/package/quizdrill_*.deb
  phase installed-hub-package tests/package/installed_hub_test.sh build/package/quizdrill-hub_*.deb
else
  skipped installed-package "the package build failed"
  skipped installed-hub-package "the package build failed"
fi
finish
