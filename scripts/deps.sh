#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; installs nothing when all are present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang ccache lld
  libsdl2-dev libx11-dev libgl-dev libgl1-mesa-dri
  libpng-dev libjpeg-dev libopenjp2-7-dev libopenjp2-tools zlib1g-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-noto-color-emoji
  libvorbis-dev libogg-dev libopenmpt-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev libpugixml-dev
  xvfb xauth xdotool x11-utils libx11-dev libxtst-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
