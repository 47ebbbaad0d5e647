#!/usr/bin/env bash
# The browser build's test: installs what it needs (cmake/web/install.sh --test), builds the site
# with the resources and native game of an existing native build tree, and runs the chromium test.
#   tests/web/run.sh [NATIVE_GAME]   (default build/tumbleroot; scripts/test passes its own tree's)
set -euo pipefail
cd "$(dirname "$0")/../.."
game="$(realpath "${1:-build/tumbleroot}")"
[ -x "$game" ] || { echo "tests/web/run.sh: no native game at $game (build one first)" >&2; exit 2; }
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
cmake/web/install.sh --test
cmake --preset web -DTUMBLEROOT_NATIVE_GAME="$game" >/dev/null
cmake --build --preset web
cd tests/web
TUMBLEROOT_NATIVE_GAME="$game" node --test web.test.js
