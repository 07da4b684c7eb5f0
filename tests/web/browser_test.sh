#!/usr/bin/env bash
# The browser build plays the same game: every stage-clearing replay, run in
# headless Chromium (scripts/test-web.sh), gives the native game's trace
# line for line and its exit status; and a broken script in the page is
# caught as on the desktop (the game plays on after its error box).
#
#   tests/web/browser_test.sh [--all] [NATIVE_KAVUN]
#
# NATIVE_KAVUN is the native game to compare with (default: the test
# build's, build-test/game/kavun, as scripts/test.sh leaves it). Builds the
# page first (scripts/build-web.sh). Writes the traces to build-web/test/.
# --all also plays the runs from the title (continue, game over, the whole
# game: 100 000 frames more), which CI leaves out for time.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
all=false
[ "${1:-}" = --all ] && { all=true; shift; }
native=$(realpath "${1:-build-test/game/kavun}")
[ -x "$native" ] || { echo "$0: no native game at $native" >&2; exit 2; }
# The page's data is the native game's own (built by the same tools).
KAVUN_WEB_DATA=$(dirname "$native") bash scripts/build-web.sh
out=$root/build-web/test
rm -rf "$out" && mkdir -p "$out"

# The native game runs from a copy of its folder, so neither its own
# settings nor an earlier run's records decide anything: the page starts
# from an empty browser profile too.
native_dir=$out/native-game
cp -r "$(dirname "$native")" "$native_dir"
rm -f "$native_dir"/config.* "$native_dir"/kavun.ini "$native_dir"/endless_record.txt
native=$native_dir/$(basename "$native")

# Known differences, each with its reason; a listed run that matches is
# reported so the entry can go. None: the game's sines, cosines and arc
# tangents are its own (src/platform/portable_math.h), the same on every
# build.
known_different=""

failures=0
Compare() {
  local name=$1 replace=$2; shift 2
  local web_status=0 native_status=0 native_game=$native
  if [ -n "$replace" ]; then
    # The same file replaced in a copy of the native game's folder.
    rm -rf "$out/native-$name" && cp -r "$native_dir" "$out/native-$name"
    rm -f "$out/native-$name/${replace%%=*}"
    cp "${replace#*=}" "$out/native-$name/${replace%%=*}"
    native_game=$out/native-$name/$(basename "$native")
  fi
  "$native_game" "$@" --trace "$out/$name.native.jsonl" >/dev/null 2>"$out/$name.native.err" || native_status=$?
  scripts/test-web.sh ${replace:+--replace "$replace"} "$@" >"$out/$name.web.jsonl" 2>"$out/$name.web.err" ||
    web_status=$?
  local lines
  lines=$(wc -l <"$out/$name.native.jsonl")
  if [ "$web_status" != "$native_status" ]; then
    echo "FAIL $name: the page exits with $web_status, the native game with $native_status" >&2
    failures=$((failures + 1))
  elif ! cmp -s "$out/$name.native.jsonl" "$out/$name.web.jsonl" && [[ $known_different == *" $name "* ]]; then
    echo "known $name: the traces differ from frame $(cmp "$out/$name.native.jsonl" "$out/$name.web.jsonl" |
      awk '{print $NF}') on (see known_different)"
  elif ! cmp -s "$out/$name.native.jsonl" "$out/$name.web.jsonl"; then
    echo "FAIL $name: the traces differ (of $lines native frames):" >&2
    diff "$out/$name.native.jsonl" "$out/$name.web.jsonl" | head -c 1500 >&2 || true
    echo >&2
    failures=$((failures + 1))
  else
    local note=
    [[ $known_different == *" $name "* ]] && note=" (listed as known to differ: take it off the list)"
    echo "ok   $name: $lines frames, status $native_status$note"
  fi
}

for n in 1 2 3 4; do
  Compare "stage$n" "" --headless --no-render --stage "$n" --replay tests/data/replays/stage$n.replay
done
for name in continue game_over full_game; do
  $all || break
  Compare "$name" "" --headless --no-render --replay "tests/data/replays/$name.replay"
done
# An event script that fails in play: Lua's error unwinds (longjmp) out of
# the script to the game, which shows one box and plays on.
Compare script_error "event.lua=tests/data/scripts/event_error_in_do.lua" \
  --headless --no-render --stage 1 --replay tests/data/replays/stage1.replay
if ! grep -q '"boxes":\[\[' "$out/script_error.web.jsonl"; then
  echo "FAIL script_error: the broken event script showed no box" >&2
  failures=$((failures + 1))
fi

# Settings survive a reload: a game that saves one credit fewer, then the
# page loaded again in the same browser profile starts with it (the
# default is 4).
Credits() { tail -n 1 "$1" | grep -o '"credits":[0-9]*' | cut -d: -f2; }
rm -rf "$out/profile"
# One address for every visit: the browser keeps saves by the page's origin.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
scripts/test-web.sh --port "$port" --profile "$out/profile" --headless --no-render \
  --replay tests/web/data/fewer_credits.replay >"$out/save.web.jsonl" 2>"$out/save.web.err" || true
scripts/test-web.sh --port "$port" --profile "$out/profile" --headless --no-render \
  --replay tests/web/data/title.replay >"$out/reload.web.jsonl" 2>"$out/reload.web.err" || true
if [ "$(Credits "$out/save.web.jsonl")/$(Credits "$out/reload.web.jsonl")" = 3/3 ]; then
  echo "ok   settings: saved in one visit, read back in the next"
else
  echo "FAIL settings: credits after saving, then reloading:" \
    "$(Credits "$out/save.web.jsonl")/$(Credits "$out/reload.web.jsonl") (want 3/3, the default is 4)" >&2
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { echo "$failures browser comparisons failed" >&2; exit 1; }
echo "the page plays every replay as the native game does"
