#!/usr/bin/env bash
# Installs the Debian 12 packages a build needs, when missing (`file` is what the Debian package
# step asks about every binary it packs).
#   scripts/deps.sh play   what building, packaging and running the game needs (its assets included)
#   scripts/deps.sh test   that and what the tests, fuzzers, benchmarks and reports add (the default)
# Installing needs root: run it as root, or as a user who may use sudo.
set -euo pipefail
set_name="${1:-test}"
play_packages=(
  build-essential cmake ninja-build pkg-config file
  libsdl2-dev libsdl2-image-dev libmpg123-dev libsdl2-ttf-dev libfontconfig-dev
  libx11-dev libstb-dev libfreetype-dev libharfbuzz-dev libegl-dev libgles-dev
  nlohmann-json3-dev libtinyxml2-dev zlib1g-dev
  python3 python3-pil fonts-noto-color-emoji fonts-quicksand fonts-sil-andika fonts-dejavu-core
  festival festvox-us-slt-hts sox libsox-fmt-mp3 lame abcmidi fluidsynth timgm6mb-soundfont
  ffmpeg
)
test_packages=(
  clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  openbox xdotool
  desktop-file-utils appstream lintian dpkg-dev
  pocketsphinx pocketsphinx-en-us
  openjdk-17-jdk-headless
  libegl-mesa0 libgles2 libgl1-mesa-dri
)
case "$set_name" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *) echo "scripts/deps.sh: say play or test, not \"$set_name\"" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "scripts/deps.sh: these Debian packages are missing and installing them needs root:" >&2
    echo "  ${missing[*]}" >&2
    echo "Run it as root (su -c \"scripts/deps.sh $set_name\"), or install sudo and add yourself to the sudo group." >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
