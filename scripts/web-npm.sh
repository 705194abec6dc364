#!/usr/bin/env bash
# Installs the npm packages of tests/web exactly as package-lock.json pins
# them, unless they were installed from the lock as it is now.
set -euo pipefail
cd "$(dirname "$0")/../tests/web"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
