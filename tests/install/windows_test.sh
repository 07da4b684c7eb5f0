#!/usr/bin/env bash
# The Windows build, proven under Wine: scripts/build-windows.sh makes the
# game folder and its zip, then Debian's wine64 plays every recorded replay
# of tests/data/replays headless with the Windows game, and each trace must
# be the native game's, byte for byte (the same frames, the same clear, the
# same lives). A damaged game folder must tell its box on standard error,
# and a windowed run under Xvfb must show the title (build-win/test/title.png).
#
#   tests/install/windows_test.sh [--no-build]
#
# --no-build tests the folder a previous build-windows.sh run left.
# KAVUN_NATIVE_BUILD (see build-windows.sh) names the native build whose
# data the folder holds and whose game the traces are compared with.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
out=$root/build-win
[ "${1:-}" = --no-build ] || bash scripts/build-windows.sh

bash scripts/install-deps.sh windows

exe=$out/kavun/kavun.exe
# The native game to compare with: the build that made the data.
native_build=$(cd "${KAVUN_NATIVE_BUILD:-$out/native}" && pwd)
native=$native_build/game/kavun
map_tool=$native_build/tools/map/kavun_map
data=$root/tests/data
work=$out/test
rm -rf "$work"
mkdir -p "$work"

# Wine's own folder under build-win/, quiet, and with no display: headless
# runs need none.
export WINEPREFIX=$out/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
[ -d "$WINEPREFIX" ] || env -u DISPLAY "$wine" wineboot --init >/dev/null 2>&1
Wine() { env -u DISPLAY "$wine" "$@"; }

failures=0
Fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A copy of the game folder (the Windows one, with the native executable
# beside kavun.exe) whose map/ holds only a boss's fixture room and the
# stage file that starts there, as the native boss fight tests make it.
FixtureFolder() {
  local room=$1 stage=$2 folder=$work/$1
  cp -r "$out/kavun" "$folder"
  cp "$native" "$folder/kavun"
  rm -rf "$folder/map"
  mkdir "$folder/map"
  "$map_tool" build "$data/$room.map" "$folder/map" "$root/content/chipsets" >/dev/null
  printf '%s\n600\n' "$room" > "$folder/map/stage$stage.txt"
  echo "$folder"
}

# The first frame of a trace with a stage cleared (none for a run that clears none).
ClearFrame() {
  { grep -m1 -o '"f":[0-9]*,.*"stageState":[1-9]' "$1" || true; } | sed 's/"f":\([0-9]*\),.*/\1/'
}

# name, the stage to start at (0: from the title), and the boss's fixture room.
cases=(
  "stage1 1 -" "stage2 2 -" "stage3 3 -" "stage4 4 -"
  "boss_buffalo 1 boss_buffalo" "boss_man_eater 2 boss_man_eater"
  "boss_insect 3 boss_insect" "boss_priest 4 boss_priest"
  "continue 0 -" "game_over 0 -"
)
[ -f "$data/replays/full_game.replay" ] && cases+=("full_game 0 -")
for c in "${cases[@]}"; do
  read -r name stage room <<<"$c"
  args=(--headless --no-render --replay "$data/replays/$name.replay")
  [ "$stage" -gt 0 ] && args+=(--stage "$stage")
  if [ "$room" = - ]; then
    win_exe=$exe lin_exe=$native
  else
    folder=$(FixtureFolder "$room" "$stage")
    win_exe=$folder/kavun.exe lin_exe=$folder/kavun
  fi
  "$lin_exe" "${args[@]}" --trace "$work/$name.native.trace" >/dev/null 2>&1 || Fail "$name: the native game failed"
  Wine "$win_exe" "${args[@]}" --trace "$work/$name.windows.trace" >/dev/null 2>"$work/$name.windows.err" ||
    Fail "$name: the Windows game failed: $(head -c 500 "$work/$name.windows.err")"
  frames=$(wc -l < "$work/$name.native.trace")
  if cmp -s "$work/$name.native.trace" "$work/$name.windows.trace"; then
    cleared=$(ClearFrame "$work/$name.native.trace")
    echo "windows: $name: the same trace, $frames frames${cleared:+, the stage cleared on frame $cleared}"
  else
    Fail "$name: the traces differ from line $(cmp "$work/$name.native.trace" "$work/$name.windows.trace" |
      sed -n 's/.*line \([0-9]*\).*/\1/p') of $frames"
  fi
done

# A damaged folder: stage 1's chipset script is missing. The game stops
# with the box's caption and text on standard error, as on Linux.
damaged=$work/damaged
cp -r "$out/kavun" "$damaged"
rm "$damaged/chipset/forest.lua"
printf 'kavun-replay 1\nseed 1\n120\n' > "$work/short.replay"
status=0
Wine "$damaged/kavun.exe" --headless --no-render --stage 1 --replay "$work/short.replay" \
  --trace "$work/damaged.trace" >/dev/null 2>"$work/damaged.err" || status=$?
if [ "$status" -ne 1 ] || ! grep -q '^Map::LoadChipSet: .*forest\.lua' "$work/damaged.err"; then
  Fail "damaged folder: status $status, standard error: $(head -c 500 "$work/damaged.err")"
else
  echo "windows: damaged folder: $(head -1 "$work/damaged.err")"
fi

# The window: the title under Xvfb, a screenshot to look at. Wine's
# server of the headless runs (and its desktop, which had no display) has
# to be gone first.
if command -v xvfb-run >/dev/null; then
  "$wineserver" -w
  xvfb-run -a -s "-screen 0 1024x768x24" env WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all "$wine" "$exe" \
    --frames 130 --shots 120 --shot-dir "$work" >/dev/null 2>"$work/window.err" || true
  shot=$(ls "$work"/*.png 2>/dev/null | head -1 || true)
  if [ -n "$shot" ]; then
    mv "$shot" "$work/title.png"
    echo "windows: the window's title screen: $work/title.png"
  else
    Fail "windowed run: no screenshot: $(head -c 500 "$work/window.err")"
  fi
fi

[ "$failures" -eq 0 ] || { echo "windows: $failures failures" >&2; exit 1; }
echo "windows: all passed"
