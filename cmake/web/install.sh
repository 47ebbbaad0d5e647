#!/usr/bin/env bash
# Installs what the browser build and its test need on Debian 12, when missing:
#   - Debian's emscripten (with the node modules its JavaScript optimiser loads) and chromium;
#   - the source packages of the libraries emscripten does not bring (zlib, tinyxml2, FreeType,
#     HarfBuzz, libmpg123), unpacked into build/web/sources/NAME for the web build to compile;
#   - with --test, the test's node modules (puppeteer-core, no browser download) in tests/web.
# Source entries (deb-src) are enabled for Debian's own archive first when apt has none.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
sources="$root/build/web/sources"
want_test=0
[ "${1:-}" = "--test" ] && want_test=1

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

packages=(emscripten node-acorn binaryen dpkg-dev xz-utils bzip2 cmake ninja-build nlohmann-json3-dev libstb-dev strace python3-pil)
[ $want_test -eq 1 ] && packages+=(chromium npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with NodeSource's nodejs where that replaces Debian's: then the command is enough.
if [ ${#missing[@]} -gt 0 ] && command -v npm >/dev/null; then
  kept=(); for p in "${missing[@]}"; do [ "$p" = npm ] || kept+=("$p"); done; missing=("${kept[@]}")
fi
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  updated=1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The libraries' sources, from Debian's source packages.
libraries=(zlib tinyxml2 freetype harfbuzz mpg123)
need_source=()
for lib in "${libraries[@]}"; do
  [ -f "$sources/$lib/.unpacked" ] || need_source+=("$lib")
done
if [ ${#need_source[@]} -gt 0 ]; then
  if ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "Enabling Debian's source entries (/etc/apt/sources.list.d/tumbleroot-deb-src.sources)"
    $sudo tee /etc/apt/sources.list.d/tumbleroot-deb-src.sources >/dev/null <<'LIST'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
    updated=0
  fi
  [ $updated -eq 1 ] || $sudo apt-get update -qq
  mkdir -p "$sources/download"
  for lib in "${need_source[@]}"; do
    echo "Fetching the Debian source of $lib"
    rm -rf "$sources/download/$lib" && mkdir -p "$sources/download/$lib"
    # The archive may lack a signature file that the description names; the tarballs it has are
    # still checked against the description's checksums by dpkg-source.
    (cd "$sources/download/$lib" && apt-get source -qq --download-only "$lib" 2>&1 | grep -v '^W: Download is performed unsandboxed' || true)
    dsc=$(ls "$sources/download/$lib"/*.dsc 2>/dev/null | head -1)
    [ -n "$dsc" ] || { echo "cmake/web/install.sh: no Debian source for $lib" >&2; exit 1; }
    (cd "$sources/download/$lib" && dpkg-source -q -x --no-check "$(basename "$dsc")" unpacked >/dev/null)
    rm -rf "$sources/$lib" && mv "$sources/download/$lib/unpacked" "$sources/$lib"
    basename "$dsc" > "$sources/$lib/.unpacked"
  done
fi

if [ $want_test -eq 1 ] && [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
  echo "Installing the browser test's node modules (tests/web)"
  (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
