#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Tarvik need.
# Only what is missing is installed; nothing else is touched. Arguments name more packages.
set -euo pipefail
packages=(
  cmake g++ make pkg-config ccache
  qt6-base-dev libgl-dev
  libxkbcommon-dev libxkbcommon-x11-dev libxcb1-dev
  libarchive-dev liblzma-dev libicu-dev
  libgcab-dev libarchive-tools arj unace lhasa 7zip cabextract unzip zip
  libgtest-dev libgmock-dev libbenchmark-dev
  libtermpaint-dev tmux libncurses-dev
  fonts-ipafont-gothic
  xdg-utils xterm libglib2.0-bin
  xvfb xauth x11-utils imagemagick python3-xlib
  xclip gtk-update-icon-cache desktop-file-utils shared-mime-info
  libcmark-dev dpkg-dev file lintian
)
packages+=("$@")  # more for one purpose, e.g. the fuzzing tools
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
