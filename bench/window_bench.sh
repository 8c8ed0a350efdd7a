#!/usr/bin/env bash
# Measures the window front end on a virtual X display (Xvfb), release build:
#  - start-up: launch to window map and to first drawn pixel, QUIZ DRILL against a minimal SDL2
#    program with the same software renderer, run side by side (median of 5 each);
#  - idle CPU over 20 s at the main screen, and resident memory;
#  - key to screen: a Down key (XTest) until the pointer has moved on screen.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${QD_BENCH_ON_XVFB:-}" ]; then
  scripts/build.sh release >/dev/null
  QD_BENCH_ON_XVFB=1 exec tests/window/with_xvfb.sh "$0" "$@"
fi

bin="$PWD/build/release"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "== start-up (ms from launch), 5 runs each, interleaved"
: >qd.txt
: >min.txt
for _ in 1 2 3 4 5; do
  "$bin/bench/window/window_timing" startup "QUIZ DRILL" -- "$bin/quizdrill" --folder . --mute --printer none >>qd.txt
  "$bin/bench/window/window_timing" startup "MINIMAL SDL" -- "$bin/bench/window/minimal_sdl_window" >>min.txt
done
for name in qd min; do
  map=$(awk '{ print $2 }' $name.txt | median)
  first=$(awk '{ print $4 }' $name.txt | median)
  label=$([ $name = qd ] && echo "quizdrill         " || echo "minimal SDL2      ")
  echo "$label map $map ms, first pixel $first ms"
done
qd_first=$(awk '{ print $4 }' qd.txt | median)
min_first=$(awk '{ print $4 }' min.txt | median)
awk -v a="$qd_first" -v b="$min_first" 'BEGIN { printf "ratio first pixel   %.2f (limit 2.00)\n", a / b }'

echo "== idle at the main screen"
"$bin/quizdrill" --folder . --printer none &  # sound on, as a user runs it
pid=$!
sleep 3
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep 20
after=$(ticks)
awk -v d=$((after - before)) -v hz="$hz" 'BEGIN { printf "idle CPU            %.2f %% of one core over 20 s (limit 0.3)\n", 100 * d / hz / 20 }'
grep -E "VmRSS|VmHWM" "/proc/$pid/status" | awk '{ printf "%-19s %.1f MiB (limit 40)\n", $1, $2 / 1024 }'

echo "== key to screen"
"$bin/bench/window/window_timing" keys "QUIZ DRILL" 20
kill "$pid"
wait "$pid" 2>/dev/null || true
