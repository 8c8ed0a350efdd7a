#!/usr/bin/env bash
# Installs what is missing, checks the layout of the C++ files and that the folders of src/
# include each other in no cycle, builds with sanitizers and
# warnings as errors, and runs every test: the whole CTest suite (unit, headless screen,
# fault-sweep, soak, real-window tests and the fuzz targets for a short fixed number of runs),
# the browser tests, and last the Debian package, run from a scratch root.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/format.sh --check
scripts/check-folder-cycles.sh
scripts/build.sh check

# The suite writes many small files in temporary folders, each pushed to the disk (fsync) as the
# program does: a folder in memory, where there is room, spares the disk.
scratch=/tmp
if [ -w /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt 1048576 ]; then
  scratch=$(mktemp -d /dev/shm/quizdrill-tests-XXXXXX)
  trap 'rm -rf "$scratch"' EXIT
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
TMPDIR="$scratch" ctest --test-dir build/check --output-on-failure -j "$(nproc)"

# The class hub's tests once more, against a PostgreSQL server of their own.
TMPDIR="$scratch" tests/hub/with_postgres.sh \
  ctest --test-dir build/check --output-on-failure -j "$(nproc)" -L hub

# The browser front end: both builds into build/web/, then driven in Chromium against the
# headless shots and the desktop's PDFs of build/check.
scripts/web.sh
tests/web/run.sh
# The class hub's teacher pages in Chromium, against a real hub filled with a term of drills.
tests/teacher/run.sh

# The Debian package: built from the source package (dpkg-buildpackage) and checked (lintian,
# desktop entry, metainfo), then unpacked into a scratch root and run from there, and built once
# more elsewhere to the same bytes. Its build is the one with GCC, so GCC's warnings are errors
# there as clang's are in the check build.
export QD_WERROR=ON
scripts/package.sh
tests/package/installed_package_test.sh build/package/quizdrill_*.deb
tests/package/installed_hub_test.sh build/package/quizdrill-hub_*.deb
tests/package/reproducible_test.sh build/package/quizdrill_*.deb
