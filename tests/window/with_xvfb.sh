#!/usr/bin/env bash
# Runs a command on a virtual X display of its own. Xvfb picks a free display number itself
# (-displayfd), so parallel runs never race for one as `xvfb-run -a` can. The screen is
# 1600x1200x24 unless QD_XVFB_SCREEN gives another (WIDTHxHEIGHTxDEPTH).
set -euo pipefail
fifo="$(mktemp -u)"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${QD_XVFB_SCREEN:-1600x1200x24}" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fifo"' EXIT
read -r -t 20 display <"$fifo" || { echo "with_xvfb: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
"$@"
