#!/usr/bin/env bash
# Plays a replay in a real window at normal speed and reports how steadily
# the game keeps its 60 frames a second: the real time between the frames
# shown (median, 99th percentile, worst, and how many took over 20 ms) and
# the share of one processor the game used, over the frames of one scene
# outside its blocking screens (story play by default; the first frame of
# the scene included: it pays for opening it). Without a display it starts
# Xvfb (installing it with apt-get when missing).
#
#   bench/window_pacing.sh [--game DIR] [--replay FILE] [--scene N] [--keep DIR] [-- GAME OPTIONS]
#
#   --game DIR     the game folder to run (default: build/game)
#   --replay FILE  the replay to play (default: bench/stage1_walk.replay)
#   --scene N      the scene whose frames count (default 3, story play;
#                  2 title, 6 ending, 7 endless)
#   --keep DIR     keep the trace and the frame times there
#   GAME OPTIONS   passed to the game, e.g. -- --stage 4
#
# SDL_RENDER_DRIVER in the environment picks SDL's renderer outright, as it
# does for the game (opengl, opengles2, software); the renderer the game
# showed its frames with is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

game=build/game
replay=bench/stage1_walk.replay
keep=""
scene=3
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2 ;;
    --replay) replay=$2; shift 2 ;;
    --scene) scene=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [--game DIR] [--replay FILE] [--scene N] [--keep DIR] [-- GAME OPTIONS]" >&2; exit 2 ;;
  esac
done
[ -x "$game/kavun" ] || { echo "no game at $game/kavun: build it first (./scripts/play.sh builds build/game)" >&2; exit 1; }
[ -f "$replay" ] || { echo "no replay $replay" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  if ! command -v Xvfb >/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends xvfb >/dev/null
  fi
  display=:$((90 + RANDOM % 400))
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
fi

# Every flip presents once: the clock read at each present (wall and the
# process's processor time, in nanoseconds) gives the frame times, and the
# last renderer made is the one that showed them.
cat >"$work/present_clock.c" <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct { const char* name; unsigned flags, count; unsigned formats[16]; int w, h; } Info;
static FILE* out;

static long long Now(clockid_t clock) {
  struct timespec t;
  clock_gettime(clock, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  long long before = Now(CLOCK_MONOTONIC);
  real(renderer);
  if (!out) out = fopen(getenv("PACING_LOG"), "w");
  if (out) fprintf(out, "present %lld %lld %lld\n", Now(CLOCK_MONOTONIC), Now(CLOCK_PROCESS_CPUTIME_ID), before);
}

/* A window without acceleration shows its frames through its frame buffer. */
int SDL_UpdateWindowSurface(void* window) {
  static int (*real)(void*);
  if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  long long before = Now(CLOCK_MONOTONIC);
  int result = real(window);
  if (!out) out = fopen(getenv("PACING_LOG"), "w");
  if (out) fprintf(out, "present %lld %lld %lld\n", Now(CLOCK_MONOTONIC), Now(CLOCK_PROCESS_CPUTIME_ID), before);
  return result;
}

void* SDL_CreateSoftwareRenderer(void* surface) {
  static void* (*real)(void*);
  if (!real) real = (void* (*)(void*))dlsym(RTLD_NEXT, "SDL_CreateSoftwareRenderer");
  void* renderer = real(surface);
  if (!out) out = fopen(getenv("PACING_LOG"), "w");
  if (out && renderer) fprintf(out, "renderer software\n");
  return renderer;
}

void* SDL_CreateRenderer(void* window, int index, unsigned flags) {
  static void* (*real)(void*, int, unsigned);
  static int (*info)(void*, Info*);
  if (!real) real = (void* (*)(void*, int, unsigned))dlsym(RTLD_NEXT, "SDL_CreateRenderer");
  if (!info) info = (int (*)(void*, Info*))dlsym(RTLD_NEXT, "SDL_GetRendererInfo");
  void* renderer = real(window, index, flags);
  Info i;
  if (!out) out = fopen(getenv("PACING_LOG"), "w");
  if (out && renderer && info(renderer, &i) == 0) fprintf(out, "renderer %s\n", i.name);
  return renderer;
}
EOF
cc -shared -fPIC -O2 -o "$work/present_clock.so" "$work/present_clock.c" -ldl

replay_path=$(realpath "$replay")
PACING_LOG="$work/presents.txt" LD_PRELOAD="$work/present_clock.so" \
  "$game/kavun" --replay "$replay_path" --trace "$work/trace.jsonl" "$@" >/dev/null 2>&1 || true
[ -n "$keep" ] && mkdir -p "$keep" && cp "$work/trace.jsonl" "$work/presents.txt" "$keep/"

renderer=$(awk '$1 == "renderer" { name = $2 } END { print name }' "$work/presents.txt")
# Flip k of the trace is present k of the log.
awk '$1 == "present" { print $2, $3 }' "$work/presents.txt" >"$work/clock.txt"
sed -E 's/.*"scene":([0-9]+).*"screen":(null|"[a-zA-Z]*").*/\1 \2/' "$work/trace.jsonl" >"$work/scenes.txt"
paste -d' ' "$work/scenes.txt" "$work/clock.txt" | awk -v scene="$scene" '
  # scene screen wall_ns cpu_ns, one line per flip
  NR > 1 && $1 == scene && $2 == "null" && prevWall != "" {
    ms = ($3 - prevWall) / 1e6
    print ms > "/dev/stderr"
    if (first == "") { first = prevWall; firstCpu = prevCpu }
    last = $3; lastCpu = $4
  }
  { prevWall = $3; prevCpu = $4 }
  END { printf "%.1f\n", 100 * (lastCpu - firstCpu) / (last - first) }
' 2>"$work/frames.txt" >"$work/cpu.txt"

frames=$(wc -l <"$work/frames.txt")
[ "$frames" -gt 0 ] || { echo "no frames of scene $scene were shown: see $replay" >&2; exit 1; }
sort -n "$work/frames.txt" | awk -v n="$frames" -v cpu="$(cat "$work/cpu.txt")" -v renderer="$renderer" -v scene="$scene" '
  { t[NR] = $1; sum += $1; if ($1 > 20) over++ }
  END {
    p99 = t[int(0.99 * (n - 1)) + 1]
    printf "renderer %s, %d frames of scene %s in a window\n", renderer, n, scene
    printf "ms per frame: median %.2f, mean %.2f, p99 %.2f, worst %.2f; over 20 ms: %d\n", t[int((n + 1) / 2)], sum / n, p99, t[n], over + 0
    printf "processor: %s %% of one core\n", cpu
  }'
