#!/usr/bin/env bash
# Builds the browser version into build-web/site (serve that folder and open
# it; see the README). Installs what is missing first: Debian's packages,
# the npm tools of tests/web (acorn for the compiler's optimizer), and the
# Debian sources of zlib and tinyxml2, fetched into build-web/deps.
#   KELMORA_WEB_BUILD=DIR   build folder (default build-web)
#   KELMORA_PACK_DIR=DIR    use an asset pack generated elsewhere
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$(realpath -m "${KELMORA_WEB_BUILD:-build-web}")
bash scripts/install-deps.sh
bash scripts/web-npm.sh
bash scripts/web-deps.sh "$build/deps"

# The compiler's JS optimizer finds acorn through NODE_PATH.
export NODE_PATH="$root/tests/web/node_modules${NODE_PATH:+:$NODE_PATH}"
pack_args=()
if [ -n "${KELMORA_PACK_DIR:-}" ]; then
  pack_args=(-DKELMORA_NO_ASSETS=ON "-DKELMORA_PACK_DIR=$(realpath "$KELMORA_PACK_DIR")")
fi
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release "-DKELMORA_WEB_DEPS_DIR=$build/deps" \
  "${pack_args[@]}" ${KELMORA_WEB_CMAKE_ARGS:-}
cmake --build "$build" -j"${KELMORA_JOBS:-$(nproc 2>/dev/null || echo 2)}"
echo "web build: $build/site (the browser tests load $build/test-site, the same page with the test hooks)"
