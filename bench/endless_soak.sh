#!/usr/bin/env bash
# A long endless soak, not part of the test suite: the game runs headless
# with --no-render on random input for 100 000 frames (about 28 minutes of
# play) and must hold its enemy, effect and item counts and its memory
# flat. Runs end and start again as they would for a player: death, the game
# over screen, the title, ENDLESS again.
#
#   bench/endless_soak.sh [--game DIR] [--frames N] [--seed N] [--keep DIR]
#
#   --game DIR   the game folder (default: build/game; an unsanitised build
#                gives honest memory figures)
#   --frames N   flips to run (default 100000)
#   --seed N     seed of the input and of the game (default 1)
#   --keep DIR   keep the replay, the trace and the memory samples there
#
# The input must always lead from the title back into ENDLESS, whenever a
# run ends. ATTACK comes only one frame after DOWN (on the title that picks
# ENDLESS; in play a crouch and a throw), a climb is UP held then one DOWN
# (which leaves the title's cursor where it was), each DOWN is a press of
# its own (a frame without it before), and every ATTACK is
# followed by 60 frames without UP, DOWN or ATTACK: the ATTACK that leaves
# the game over screen opens the title about 50 frames later, so no pair
# can fall half into the title's fade-in, where presses are not read.
#
# Printed per 10 000 frames: the frames of endless play in it, the most
# enemies, effects, items and waiting markers seen at once, the runs begun,
# the highest level, and the resident memory at its end.
set -euo pipefail
cd "$(dirname "$0")/.."

game=build/game
frames=100000
seed=1
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "usage: $0 [--game DIR] [--frames N] [--seed N] [--keep DIR]" >&2; exit 2 ;;
  esac
done
[ -x "$game/kavun" ] || { echo "no game at $game/kavun: build it first (./scripts/play.sh builds build/game)" >&2; exit 1; }
game=$(realpath "$game")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A game folder of its own, so the record file of the soak stays there.
mkdir "$work/game"
cp "$game/kavun" "$work/game/kavun"
for data in img snd bgm map chipset enemy.lua event.lua; do ln -s "$game/$data" "$work/game/$data"; done

awk -v frames="$frames" -v seed="$seed" 'BEGIN {
  srand(seed)
  print "kavun-replay 1"
  print "seed " seed
  # Into ENDLESS from the title.
  print "30"; print "1 DOWN"; print "1 Z"; total = 32
  while (total < frames + 1000) {
    r = rand(); n = 5 + int(rand() * 36)
    if (r < 0.50)      { print n " RIGHT"; total += n }
    else if (r < 0.64) { j = 5 + int(rand() * 21); print "1 RIGHT X"; print j " RIGHT X"; total += j + 1 }
    else if (r < 0.76) { print "1 RIGHT"; print "1 RIGHT DOWN"; print "1 RIGHT Z"; print "1 RIGHT X"; print "59 RIGHT"; total += 63 }
    else if (r < 0.84) { print n " LEFT"; total += n }
    else if (r < 0.89) { print n; total += n }
    else if (r < 0.94) { print "60 UP"; print "1 DOWN"; print "1"; total += 62 }
    else               { print n " X"; total += n }
  }
}' >"$work/soak.replay"

"$work/game/kavun" --headless --no-render --frames "$frames" --replay "$work/soak.replay" \
  --trace "$work/trace.jsonl" >/dev/null 2>&1 &
pid=$!
# Resident memory against the flips done so far, every second.
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  flips=0
  [ -f "$work/trace.jsonl" ] && flips=$(wc -l <"$work/trace.jsonl")
  [ -n "$rss" ] && echo "$flips $rss" >>"$work/memory.txt"
  sleep 1
done
wait "$pid" || true
[ -n "$keep" ] && mkdir -p "$keep" && cp "$work/soak.replay" "$work/trace.jsonl" "$work/memory.txt" "$keep/"

awk '
  function count(field,   s) { s = field; return gsub(/\[/, "", s) - 1 }
  FNR == NR { mem[$1] = $2; next }
  {
    f = $0; sub(/^\{"f":/, "", f); f = f + 0
    w = int((f - 1) / 10000)
    if (w > last) last = w
    if ($0 !~ /"scene":7,/ || $0 ~ /"run":null/) { prevScene = 0; next }
    if (!prevScene) runs[w]++
    prevScene = 1
    endless[w]++
    match($0, /"enemies":\[[^a-z]*\],"attacks"/); e = count(substr($0, RSTART + 10, RLENGTH - 10))
    match($0, /"items":\[[^a-z]*\],"effects"/); it = count(substr($0, RSTART + 8, RLENGTH - 8))
    match($0, /"effects":[0-9]+/); ef = substr($0, RSTART + 10, RLENGTH - 10) + 0
    match($0, /"held":[0-9]+/); h = substr($0, RSTART + 7, RLENGTH - 7) + 0
    match($0, /"level":[0-9]+/); l = substr($0, RSTART + 8, RLENGTH - 8) + 0
    if (e > maxE[w]) maxE[w] = e
    if (it > maxI[w]) maxI[w] = it
    if (ef > maxF[w]) maxF[w] = ef
    if (h > maxH[w]) maxH[w] = h
    if (l > maxL[w]) maxL[w] = l
  }
  END {
    printf "%-13s %8s %8s %8s %6s %7s %5s %6s %9s\n", "frames", "endless", "enemies", "effects", "items", "markers", "runs", "level", "rss_kB"
    for (w = 0; w <= last; w++) {
      rss = "-"
      for (m in mem) if (m + 0 <= (w + 1) * 10000 && m + 0 > best[w]) { best[w] = m + 0; rss = mem[m] }
      printf "%6d-%-6d %8d %8d %8d %6d %7d %5d %6d %9s\n", w * 10000 + 1, (w + 1) * 10000, endless[w], maxE[w], maxF[w], maxI[w], maxH[w], runs[w], maxL[w], rss
    }
  }' "$work/memory.txt" "$work/trace.jsonl"
