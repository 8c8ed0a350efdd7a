#!/usr/bin/env bash
# The teacher pages' browser tests (tests/teacher/run.mjs) against build/web/teacher and the hub
# of build/check, with the npm packages of web/package-lock.json installed first when missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
npm ls --prefix web --depth=0 >/dev/null 2>&1 || npm ci --prefix web --no-audit --no-fund --loglevel=error
exec node tests/teacher/run.mjs "$@"
