#!/usr/bin/env bash
# Installs everything the game, its data tools and its tests need on Debian 12.
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev libmpg123-dev
  liblua5.1-0-dev
  # kavun.ini, the players' own settings file.
  libinih-dev
  libmp3lame-dev
  libgtest-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xauth xfonts-base
  # A real X display for the window tests (closing it during a jingle).
  xvfb
  # The map tool's Tiled maps, and the Tiled editor the tests round-trip them through.
  nlohmann-json3-dev tiled
  # The validators of the installed menu entry and metainfo.
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
