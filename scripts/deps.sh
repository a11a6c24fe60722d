#!/usr/bin/env bash
# deps.sh - installs the Debian packages the build and the tests need, when they are missing.
# Usage: scripts/deps.sh build|test
set -euo pipefail
want=(cmake g++ make pkg-config libgtest-dev libbenchmark-dev libpng-dev libcairo2-dev libsdl2-dev
      libxcb1-dev libxcb-shm0-dev libwayland-dev
      libgtk-3-dev fonts-ipafont-gothic)
if [[ "${1:-build}" == test ]]; then
  want+=(xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick sway grim wtype swayidle openbox xserver-xorg-video-dummy clang libclang-rt-14-dev
         libpixman-1-dev zlib1g-dev libxdamage-dev mingw-w64 wine wine64 nsis locales fonts-vlgothic valgrind
         dpkg-dev fakeroot lintian desktop-file-utils man-db file xscreensaver)
fi
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
line="apt-get install -y ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq "${missing[@]}"
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "yukiwari needs these Debian packages. Run as root:" >&2
  echo "  sudo apt-get update && sudo $line" >&2
  exit 1
fi
