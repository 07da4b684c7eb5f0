#!/usr/bin/env bash
# The installed game. `cmake --install` into a scratch prefix under the
# build folder, then, by MODE:
#   tree       the launcher, the data, the menu entry, the icons at every
#              size and the metainfo are there, the desktop's validators
#              accept them, and the installed game starts and keeps its
#              settings beside its data, which it can write;
#   read-only  the same install mounted read-only (a mount namespace of
#              its own): the game keeps config.dat, config.ini and
#              endless_record.txt in the player's data folder, and reads
#              them there.
# Usage: install_test.sh BUILD_DIR tree|read-only
set -euo pipefail
build=$1
mode=$2
scratch=$build/install-test-$mode
fail() {
  echo "install_test ($mode): $*" >&2
  exit 1
}
rm -rf "$scratch"
mkdir -p "$scratch/home"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" > "$scratch/install.log"
data=$prefix/share/kavun
home=$scratch/home
run_game() {
  HOME=$home XDG_DATA_HOME=$home/data "$prefix/bin/kavun" --headless --no-render "$@"
}

if [ "$mode" = tree ]; then
  for file in bin/kavun share/kavun/enemy.lua share/kavun/event.lua share/kavun/img/icon.png \
              share/kavun/map/stage1.txt share/kavun/map/stage1_1.fmf share/kavun/chipset/forest.csv \
              share/kavun/tiled/markers.png share/kavun/tiled/markers.legend \
              share/applications/org.kavun.Kavun.desktop share/metainfo/org.kavun.Kavun.metainfo.xml; do
    [ -e "$prefix/$file" ] || fail "$file is not installed"
  done
  for file in kavun config.dat config.ini endless_record.txt; do
    [ ! -e "$data/$file" ] || fail "share/kavun/$file should not be installed"
  done
  for size in 16 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/kavun.png
    [ -f "$icon" ] || fail "no $size pixel icon"
    # The PNG header's width and height, big-endian at bytes 16-23.
    dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "the $size pixel icon is $dims"
  done
  desktop-file-validate "$prefix/share/applications/org.kavun.Kavun.desktop" || fail "desktop-file-validate"
  appstreamcli validate --no-net "$prefix/share/metainfo/org.kavun.Kavun.metainfo.xml" || fail "appstreamcli validate"
  "$prefix/bin/kavun" --version | grep -Eqx 'kavun [0-9]+\.[0-9]+\.[0-9]+' || fail "--version"
  "$prefix/bin/kavun" --help | grep -q -- '--stage N' || fail "--help"
  # The game finds its data under share/kavun and, able to write there,
  # keeps its settings there as a build's game folder does.
  run_game --frames 5 --trace "$scratch/trace.jsonl" || fail "the installed game did not run"
  grep -q '"boxes":\[\]' "$scratch/trace.jsonl" || fail "the installed game showed a box"
  [ -f "$data/config.dat" ] || fail "config.dat is not beside the writable data"
  [ ! -e "$home/data/kavun" ] || fail "a writable install used the player's folder"
  echo "install tree: ok"
  exit 0
fi

[ "$mode" = read-only ] || fail "MODE is tree or read-only"
if ! unshare -rm true 2> /dev/null; then
  echo "install_test: no mount namespaces here; cannot make the install read-only"
  exit 77
fi
# What the player set before, in the player's folder: the game reads it there.
mkdir -p "$home/data/kavun"
printf '0.5\n2\n' > "$home/data/kavun/config.ini"
HOME=$home XDG_DATA_HOME=$home/data unshare -rm sh -c '
  mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" &&
  if touch "$1/probe" 2> /dev/null; then echo "the data folder is still writable"; exit 1; fi &&
  "$2/bin/kavun" --headless --no-render --frames 5 --trace "$3"' \
  sh "$data" "$prefix" "$scratch/trace.jsonl" || fail "the read-only run failed"
[ -f "$home/data/kavun/config.dat" ] || fail "config.dat was not written in the player's folder"
[ ! -e "$data/config.dat" ] || fail "config.dat was written beside the data"
head -n 1 "$scratch/trace.jsonl" | grep -q '"credits":2,' || fail "config.ini was not read from the player's folder"
head -n 1 "$scratch/trace.jsonl" | grep -q '"window":0.5,' || fail "the window scale was not read from the player's folder"
echo "install read-only: ok"
