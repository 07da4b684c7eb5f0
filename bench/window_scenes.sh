#!/usr/bin/env bash
# The window's pace in every scene a player sees, by bench/window_pacing.sh,
# at one window scale: the title (900 idle frames), stage 1
# (bench/stage1_walk.replay), stage 4 with the Priest
# (tests/data/replays/stage4.replay), the ending and staff roll (the same
# replay, then 14 000 idle frames) and an endless run
# (bench/endless_run.replay). Prints one table row per scene: ms per frame
# (median / p99 / worst), frames over 20 ms, processor share of one core.
# The scene's first frame counts; so do its blocking waits (the ending's
# holds, the sound that ends an endless run), each as one long frame.
#
#   bench/window_scenes.sh [--game DIR] [--scale S]
#
#   --game DIR   the game folder (default: build/game)
#   --scale S    the window scale, as config.ini gives it (default 1)
#
# The game runs from a folder of its own, linked to DIR's data, with its own
# settings: a player's config.ini, key bindings or records in DIR play no
# part, and nothing there is written.
set -euo pipefail
cd "$(dirname "$0")/.."

game=build/game
scale=1
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --scale) scale=$2; shift 2 ;;
    *) echo "usage: $0 [--game DIR] [--scale S]" >&2; exit 2 ;;
  esac
done
[ -x "$game/kavun" ] || { echo "no game at $game/kavun: build it first (./scripts/play.sh builds build/game)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game"
for entry in "$game"/*; do
  case "$(basename "$entry")" in
    kavun | config.dat | config.ini | kavun.ini | endless_record.txt) ;;
    *) ln -s "$(realpath "$entry")" "$work/game/" ;;
  esac
done
# A copy, not a link: the game finds its data beside its own executable.
cp "$game/kavun" "$work/game/kavun"
printf '%s\n4\n' "$scale" >"$work/game/config.ini"

printf 'kavun-replay 1\nseed 1\n900\n' >"$work/title.replay"
{ cat tests/data/replays/stage4.replay; echo 14000; } >"$work/ending.replay"

row() {
  local name=$1
  shift
  bench/window_pacing.sh --game "$work/game" "$@" | awk -v name="$name" '
    /^ms per frame/ { gsub(/[,;]/, ""); median = $5; p99 = $9; worst = $11; over = $15 }
    /^renderer/ { frames = $3 }
    /^processor/ { cpu = $2 }
    END { printf "| %s | %s / %s / %s | %s of %s | %s %% |\n", name, median, p99, worst, over, frames, cpu }'
}

echo "| Scene (scale $scale) | ms per frame: median / p99 / worst | over 20 ms | processor |"
echo "|---|---|---|---|"
row "title" --scene 2 --replay "$work/title.replay"
row "stage 1" --replay bench/stage1_walk.replay
row "stage 4 with the Priest" --replay tests/data/replays/stage4.replay -- --stage 4
row "ending" --scene 6 --replay "$work/ending.replay" -- --stage 4
row "endless" --scene 7 --replay bench/endless_run.replay -- --frames 1560
