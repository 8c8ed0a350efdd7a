#!/usr/bin/env bash
# tests/ctest_batched.sh CTEST-ARGUMENT...
# Runs CTest with the GoogleTest binaries' cases in batches, a few processes per binary in place
# of one per case (cmake/test_batches.cmake), and ends with "P passed, F failed" for every case:
# a batch counts the cases of its GoogleTest report, any other CTest test counts one. A batch
# that failed counts at least one failure, also when its report shows none (a leak found as the
# process ended) or it wrote none (a crash). Exits with CTest's status.
set -uo pipefail
reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT

QD_TEST_BATCHES="$reports" ctest "$@" 2>&1 | tee "$reports/ctest.log"
status=${PIPESTATUS[0]}

passed=0
failed=0
# A result line: " 17/30 Test #17: hub batch 1 of 6 .......   Passed   17.05 sec", or with
# "***Failed", "***Timeout", "***Exception: ..." in place of "  Passed".
batch='Test +#[0-9]+: ([a-z_]+) batch ([0-9]+) of [0-9]+ '
while IFS= read -r line; do
  ok=no
  # A skipped test counts as passed, as in CTest's own count.
  [[ $line == *' Passed '* || $line == *' Skipped '* ]] && ok=yes
  report=
  [[ $line =~ $batch ]] && report="$reports/${BASH_REMATCH[1]}-${BASH_REMATCH[2]}.xml"
  if [ -n "$report" ] && [ -f "$report" ]; then
    read -r cases failures < <(sed -nE \
      's/.*<testsuites tests="([0-9]+)" failures="([0-9]+)".*/\1 \2/p' "$report")
    passed=$((passed + cases - failures))
    failed=$((failed + failures))
    [ "$ok" = yes ] || [ "$failures" -gt 0 ] || failed=$((failed + 1))
  elif [ "$ok" = yes ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
done < <(grep -aE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$reports/ctest.log")
echo "$passed passed, $failed failed"
exit "$status"
