#!/usr/bin/env bash
# The installed game. `cmake --install` into a scratch prefix under the
# build folder, then, by MODE:
#   tree       the launcher, the data, the menu entry, the icons at every
#              size, the metainfo and the manual page are there, the
#              desktop's validators accept them, and the installed game,
#              started from another folder, finds its data and keeps its
#              settings in the player's folders, not in the install it
#              could write;
#   no-data    without its data the game says so and fails; KAVUN_DATA_DIR
#              names data moved elsewhere;
#   read-only  the same install mounted read-only (a mount namespace of
#              its own): the settings an older game left in the player's
#              data folder move to the settings folder and are read there.
# (Debian's games layout is run by the package test, tests/install/package_test.sh.)
# Usage: install_test.sh BUILD_DIR tree|no-data|read-only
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
mkdir -p "$scratch/elsewhere"
run_game() {
  (cd "$scratch/elsewhere" && HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
     "$prefix/bin/kavun" --headless --no-render "$@")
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
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/org.kavun.Kavun.png
    [ -f "$icon" ] || fail "no $size pixel icon"
    # The PNG header's width and height, big-endian at bytes 16-23.
    dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "the $size pixel icon is $dims"
  done
  desktop-file-validate "$prefix/share/applications/org.kavun.Kavun.desktop" || fail "desktop-file-validate"
  appstreamcli validate --pedantic --no-net "$prefix/share/metainfo/org.kavun.Kavun.metainfo.xml" ||
    fail "appstreamcli validate"
  grep -qx 'StartupWMClass=org.kavun.Kavun' "$prefix/share/applications/org.kavun.Kavun.desktop" ||
    fail "the menu entry does not name the window's class"
  # The manual page, when help2man was there to make it, from the real --help.
  if command -v help2man > /dev/null; then
    man=$prefix/share/man/man6/kavun.6
    [ -f "$man" ] || fail "no manual page"
    grep -q -- '-stage' "$man" && grep -q 'KAVUN_DATA_DIR' "$man" || fail "the manual page lacks the options"
  fi
  "$prefix/bin/kavun" --version | grep -Eqx 'kavun [0-9]+\.[0-9]+\.[0-9]+' || fail "--version"
  "$prefix/bin/kavun" --help | grep -q -- '--stage N' || fail "--help"
  # The game finds its data under share/kavun and, though it could write
  # there, keeps its settings in the player's folders.
  run_game --frames 5 --trace "$scratch/trace.jsonl" || fail "the installed game did not run"
  grep -q '"boxes":\[\]' "$scratch/trace.jsonl" || fail "the installed game showed a box"
  [ -f "$home/config/kavun/config.dat" ] || fail "config.dat is not in the player's settings folder"
  [ -z "$(find "$data" -name 'config.*' -o -name '*.tmp*' -o -name '.kavun-write-test*')" ] ||
    fail "the game wrote into its install"
  [ -z "$(ls -A "$scratch/elsewhere")" ] || fail "the game wrote into the folder it was started from"
  echo "install tree: ok"
  exit 0
fi

if [ "$mode" = no-data ]; then
  mv "$data" "$scratch/moved-data"
  status=0
  run_game --frames 5 2> "$scratch/stderr.txt" || status=$?
  [ "$status" -eq 4 ] || fail "without data the game exited with $status"
  grep -q "KAVUN_DATA_DIR" "$scratch/stderr.txt" || fail "without data the game did not say where to point it"
  KAVUN_DATA_DIR=$scratch/moved-data run_game --frames 5 --trace "$scratch/trace.jsonl" ||
    fail "the game did not run from KAVUN_DATA_DIR"
  grep -q '"boxes":\[\]' "$scratch/trace.jsonl" || fail "the game showed a box with KAVUN_DATA_DIR"
  echo "install no-data: ok"
  exit 0
fi

[ "$mode" = read-only ] || fail "MODE is tree, no-data or read-only"
if ! unshare -rm true 2> /dev/null; then
  echo "install_test: no mount namespaces here; cannot make the install read-only"
  exit 77
fi
# What the player set with an older game, in the old preference folder: the
# game moves it into the settings folder and reads it there.
mkdir -p "$home/data/kavun"
printf '0.5\n2\n' > "$home/data/kavun/config.ini"
HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data unshare -rm sh -c '
  mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" &&
  if touch "$1/probe" 2> /dev/null; then echo "the data folder is still writable"; exit 1; fi &&
  "$2/bin/kavun" --headless --no-render --frames 5 --trace "$3"' \
  sh "$data" "$prefix" "$scratch/trace.jsonl" || fail "the read-only run failed"
[ -f "$home/config/kavun/config.dat" ] || fail "config.dat was not written in the player's settings folder"
[ -f "$home/config/kavun/config.ini" ] && [ ! -e "$home/data/kavun/config.ini" ] ||
  fail "config.ini did not move to the settings folder"
[ ! -e "$data/config.dat" ] || fail "config.dat was written beside the data"
head -n 1 "$scratch/trace.jsonl" | grep -q '"credits":2,' || fail "config.ini was not read from the player's folder"
head -n 1 "$scratch/trace.jsonl" | grep -q '"window":0.5,' || fail "the window scale was not read from the player's folder"
echo "install read-only: ok"
