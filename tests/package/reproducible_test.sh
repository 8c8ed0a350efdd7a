#!/usr/bin/env bash
# Builds the packages a second time, from a clean copy of the source in another folder, and
# checks that every .deb (the program's, the hub's and their debug symbols) has the same bytes as
# the one of the first build beside the given one: dpkg-buildpackage dates every file by the
# changelog (SOURCE_DATE_EPOCH) and the build keeps no path or time of its own. The first build's
# packages were checked (lintian and the rest): the same bytes need no second check.
#   tests/package/reproducible_test.sh build/package/quizdrill_VERSION_ARCH.deb [AGAIN]
# With AGAIN, a folder where `QD_PACKAGE_DIR=AGAIN scripts/package.sh --no-checks` built the
# packages a second time (scripts/test.sh runs both builds at once), it only compares.
set -euo pipefail
first=$(realpath "$1")
again=${2:+$(realpath "$2")}
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [ -z "$again" ]; then
  again="$scratch/again"
  QD_PACKAGE_DIR="$again" scripts/package.sh --no-checks >/dev/null
fi
status=0
for deb in "$(dirname "$first")"/*.deb; do
  name=$(basename "$deb")
  second="$again/$name"
  if [ ! -f "$second" ]; then
    echo "FAIL: the second build made no $name"
    status=1
  elif cmp -s "$deb" "$second"; then
    echo "reproducible package: two builds made the same $name"
  else
    echo "FAIL: two builds of $name differ"
    mkdir -p "$scratch/x1-$name" "$scratch/x2-$name"
    dpkg-deb -R "$deb" "$scratch/x1-$name"
    dpkg-deb -R "$second" "$scratch/x2-$name"
    diff -r "$scratch/x1-$name" "$scratch/x2-$name" | head -n 20 || true
    status=1
  fi
done
exit "$status"
