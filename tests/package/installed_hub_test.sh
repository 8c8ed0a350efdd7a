#!/usr/bin/env bash
# Unpacks the hub's Debian package into a scratch root and runs the hub installed there: its
# files in their places, the systemd unit as a school gets it (off until enabled, a dynamic
# user, its state directory), a teacher added, and the installed browser build served with the
# isolation headers; --help and the manual page name the same options.
#   tests/package/installed_hub_test.sh build/package/quizdrill-hub_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "$1")
scratch=$(mktemp -d)
hub_pid=""
cleanup() {
  [ -n "$hub_pid" ] && kill "$hub_pid" 2>/dev/null && wait "$hub_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
root="$scratch/root"
dpkg -x "$deb" "$root"
hub="$root/usr/bin/quizdrill-hub"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for f in usr/bin/quizdrill-hub usr/share/man/man8/quizdrill-hub.8.gz \
  usr/share/doc/quizdrill-hub/copyright lib/systemd/system/quizdrill-hub.service \
  usr/share/quizdrill/web/index.html; do
  [ -f "$root/$f" ] || fail "the package has no $f"
done

unit="$root/lib/systemd/system/quizdrill-hub.service"
for line in "DynamicUser=yes" "StateDirectory=quizdrill-hub" \
  'ExecStart=/usr/bin/quizdrill-hub serve --folder ${STATE_DIRECTORY}'; do
  grep -qF "$line" "$unit" || fail "the unit has no $line"
done
dpkg-deb -e "$deb" "$scratch/control"
if grep -q "enable\b" "$scratch/control/postinst" 2>/dev/null &&
  ! grep -q "was-enabled" "$scratch/control/postinst"; then
  fail "the package enables the service"
fi
if grep -qE "deb-systemd-invoke (re)?start" "$scratch/control/postinst" 2>/dev/null; then
  fail "the package starts the service"
fi

# Every option of --help is in the manual page.
zcat "$root/usr/share/man/man8/quizdrill-hub.8.gz" >"$scratch/page"
for option in $("$hub" --help | grep -oE '^  --[a-z-]+'); do
  grep -qF -- "\\fB$(echo "$option" | sed 's/-/\\-/g')\\fR" "$scratch/page" ||
    fail "the manual page does not name $option"
done

# A teacher added to a folder of its own; the installed hub serves the installed browser build.
folder="$scratch/hub"
echo "a long password" | "$hub" teacher add "Ms Smith" --password-stdin --folder "$folder" >/dev/null ||
  fail "teacher add failed"
[ "$("$hub" teacher list --folder "$folder")" = "Ms Smith" ] || fail "teacher list"
"$hub" serve --port 0 --folder "$folder" >"$scratch/serve.log" 2>&1 &
hub_pid=$!
for _ in $(seq 100); do
  grep -q "serving on" "$scratch/serve.log" && break
  sleep 0.1
done
url=$(grep -oE 'http://127\.0\.0\.1:[0-9]+/' "$scratch/serve.log" | head -1)
[ -n "$url" ] || fail "the installed hub did not start: $(cat "$scratch/serve.log")"
if [ -n "$url" ]; then
  curl -sS -D "$scratch/headers" -o "$scratch/index.html" "$url" || fail "GET / failed"
  cmp -s "$scratch/index.html" "$root/usr/share/quizdrill/web/index.html" ||
    fail "/ is not the installed browser build"
  grep -qi "^Cross-Origin-Opener-Policy: same-origin" "$scratch/headers" || fail "no COOP header"
  grep -qi "^Cross-Origin-Embedder-Policy: require-corp" "$scratch/headers" || fail "no COEP header"
  [ "$(curl -s -o /dev/null -w '%{http_code}' -X POST "${url}api/login" \
    -d '{"name":"Ms Smith","password":"a long password"}')" = 200 ] || fail "login failed"
fi

[ "$failures" -eq 0 ] || { echo "installed hub: $failures failures"; exit 1; }
echo "installed hub: all checks passed"
