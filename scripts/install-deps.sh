#!/usr/bin/env bash
# Installs what the game needs on Debian 12: with "play", only what building
# and running it takes; with "windows", that and what the Windows build and
# its test under Wine take; with "web", that and Debian's emscripten for the
# browser build; with "browser", only the headless browser and the module
# that drives it (scripts/test-web.sh); without, also what its tests, benchmarks,
# fuzzers and packaging take (the test libraries, Tiled, the desktop's
# validators, the licence checker and Debian's packaging tools).
# Safe to run again: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev libmpg123-dev
  liblua5.1-0-dev
  libmp3lame-dev
  # The map tool reads and writes JSON; the data archives are zip files.
  nlohmann-json3-dev libzip-dev
)
if [ "${1:-}" = windows ]; then
  # The Windows build (scripts/build-windows.sh): Debian's MinGW-w64 and
  # what unpacks and builds the libraries' sources, and Wine and a virtual
  # display for its test (tests/install/windows_test.sh).
  packages+=(
    g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
    dpkg-dev patch zip
    wine64 xvfb xauth
  )
elif [ "${1:-}" = web ]; then
  packages+=(emscripten dpkg-dev python3)
elif [ "${1:-}" = browser ]; then
  packages=(chromium node-ws python3)
elif [ "${1:-}" != play ]; then
  packages+=(
    libgtest-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev
    xauth xfonts-base
    # A real X display for the window tests (closing it during a jingle).
    xvfb
    # The Tiled editor the tests round-trip the maps through.
    tiled
    # The validators of the installed menu entry and metainfo, the manual
    # page's maker and the licence checker.
    desktop-file-utils appstream help2man reuse
    # Building the Debian packages and checking them.
    debhelper dpkg-dev fakeroot lintian
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another apt (a second build beside this one) is waited for, not failed on.
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >&2
