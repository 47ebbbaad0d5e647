#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the asset pipeline and the tests need, when missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libmpg123-dev libsdl2-ttf-dev libfontconfig-dev
  nlohmann-json3-dev libtinyxml2-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pil fonts-noto-color-emoji fonts-quicksand fonts-sil-andika fonts-dejavu-core
  festival festvox-us-slt-hts sox libsox-fmt-mp3 lame abcmidi fluidsynth timgm6mb-soundfont
  xvfb xauth
  desktop-file-utils appstream lintian dpkg-dev
  pocketsphinx pocketsphinx-en-us
  openjdk-17-jdk-headless
  libstb-dev libfreetype-dev libharfbuzz-dev
  libegl-dev libgles-dev libegl-mesa0 libgles2 libgl1-mesa-dri
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
