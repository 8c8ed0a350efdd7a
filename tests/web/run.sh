#!/usr/bin/env bash
# The browser tests (tests/web/run.mjs) against build/web, with the npm packages of
# web/package-lock.json installed first when they are missing or not the locked versions.
set -euo pipefail
cd "$(dirname "$0")/../.."
npm ls --prefix web --depth=0 >/dev/null 2>&1 || npm ci --prefix web --no-audit --no-fund --loglevel=error
exec node tests/web/run.mjs "$@"
