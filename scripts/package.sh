#!/usr/bin/env bash
# Builds the Debian package mergelane_<version>_<arch>.deb from a fresh build
# tree (build-package/), lists what it holds and checks it with lintian.
# Usage: scripts/package.sh    (prints the package's path last)
set -euo pipefail
cd "$(dirname "$0")/.."

# dpkg-shlibdeps (dpkg-dev) computes the dependencies; lintian checks.
scripts/bootstrap.sh dpkg-dev lintian

dir=build-package
rm -rf "$dir"
# Debian keeps games in /usr/games, their section's folder.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERGELANE_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games >/dev/null
cmake --build "$dir" --target mergelane manpage
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/mergelane_*.deb)

dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
lintian --fail-on error "$deb"
echo "$deb"
