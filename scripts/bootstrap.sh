#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing,
# and any named after it (scripts/package.sh names its own tools).
# Usage: scripts/bootstrap.sh [package...]
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev libsqlite3-dev
  nlohmann-json3-dev libfmt-dev libcli11-dev libstb-dev fonts-dejavu-core
  googletest libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0
  xvfb xauth
  python3 python3-matplotlib
  desktop-file-utils appstream
)
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
    || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
