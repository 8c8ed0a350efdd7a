#!/usr/bin/env bash
# tests/hub/with_postgres.sh COMMAND [ARG]...
# Starts a PostgreSQL 15 server of its own (Debian's initdb and pg_ctl) in a temporary folder,
# listening on a Unix socket there only, runs COMMAND with QD_HUB_TEST_DATABASE naming that
# server, then stops the server and removes the folder. The server runs as an unprivileged
# user: the one running this script, or, for root (as in CI), the user nobody.
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
if [ ! -x "$bin/initdb" ]; then
  echo "with_postgres: $bin/initdb is missing; install postgresql-15 (scripts/install-deps.sh)" >&2
  exit 1
fi

as_server=()
[ "$(id -u)" -eq 0 ] && as_server=(runuser -u nobody --)
# In /tmp, not in TMPDIR: the server's user must be able to reach the folder.
dir=$(mktemp -d /tmp/quizdrill-postgres-XXXXXX)
chmod 755 "$dir"
mkdir "$dir/data" "$dir/socket"
[ "$(id -u)" -eq 0 ] && chown nobody "$dir/data" "$dir/socket"

stop() {
  "${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop EXIT

"${as_server[@]}" "$bin/initdb" -D "$dir/data" -U hub -A trust -E UTF8 --locale=C.UTF-8 \
  >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
"${as_server[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/socket/server.log" -w \
  -o "-c listen_addresses='' -c unix_socket_directories='$dir/socket' -c max_connections=400" \
  start >/dev/null || { cat "$dir/socket/server.log" >&2; exit 1; }

export QD_HUB_TEST_DATABASE="postgresql:///postgres?host=$dir/socket&user=hub"
"$@"
