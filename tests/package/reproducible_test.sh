#!/usr/bin/env bash
# Builds the package a second time, from a clean copy of the source in another folder, and
# checks that the .deb has the same bytes as the one given: dpkg-buildpackage dates every file
# by the changelog (SOURCE_DATE_EPOCH) and the build keeps no path or time of its own.
#   tests/package/reproducible_test.sh build/package/quizdrill_VERSION_ARCH.deb
set -euo pipefail
first=$(realpath "$1")
cd "$(dirname "$0")/../.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

QD_PACKAGE_DIR="$scratch/again" scripts/package.sh >/dev/null
second="$scratch/again/$(basename "$first")"
if cmp -s "$first" "$second"; then
  echo "reproducible package: two builds made the same $(basename "$first")"
  exit 0
fi
echo "FAIL: two builds of the package differ"
n=0
for deb in "$first" "$second"; do
  mkdir -p "$scratch/x$((++n))"
  dpkg-deb -R "$deb" "$scratch/x$n"
done
diff -r "$scratch/x1" "$scratch/x2" | head -n 20
exit 1
