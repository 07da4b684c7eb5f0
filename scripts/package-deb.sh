#!/usr/bin/env bash
# Builds the Debian packages into build-deb/: kavun_VERSION_ARCH.deb (the
# program, its menu entry, icons, metainfo and manual page) and
# kavun-data_VERSION_all.deb (the game's data). The source is copied from
# this working tree (what git tracks or would track), so the build never
# sees a build folder of ours. DEB_BUILD_OPTIONS is passed on (CI gives
# nocheck: it runs the suite itself).
set -euo pipefail
cd "$(dirname "$0")/.."
out=build-deb
version=$(dpkg-parsechangelog -S Version)
src=$out/src/kavun-$version
rm -rf "$out"
mkdir -p "$src"
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -C "$src" -xf -
else
  tar --exclude='./build*' -cf - . | tar -C "$src" -xf -
fi
(cd "$src" && dpkg-buildpackage -b -us -uc -j"$(nproc)")
mv "$out"/src/*.deb "$out"/src/*.changes "$out"/src/*.buildinfo "$out"/
rm -rf "$out/src"
ls "$out"
