#!/usr/bin/env bash
# Runs the browser build (scripts/build-web.sh) in headless Chromium:
#
#   scripts/test-web.sh [--page-shot FILE [--shot-frame N]] [--profile DIR] [--port N] [--replace GAMEFILE=FILE]
#                       [game options...]
#
# Serves build-web/ on 127.0.0.1 (with the repository's files, so a replay
# is named by its path in the repository), opens the page with the game's
# options plus "--trace -", prints the game's trace, one line per frame, on
# standard output and exits with the game's status. --page-shot FILE
# writes a picture of the page when the game ends, or as flip N is traced
# (--shot-frame N); --replace puts a file of
# the repository in the game's data in place of one of its own (a broken
# script, for the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
[ -f build-web/index.html ] || { echo "$0: no build-web/index.html: run scripts/build-web.sh first" >&2; exit 2; }
# Debian's browser and the WebSocket module the runner drives it with.
bash scripts/install-deps.sh browser
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

runner=() replace= port=
while [ $# -ge 2 ]; do
  case $1 in
    --page-shot) runner+=(--page-shot "$(realpath -m "$2")") ;;
    --shot-frame) runner+=(--shot-frame "$2") ;;
    # --profile DIR: the browser's profile (the page's saved settings and
    # records) kept in DIR, so a later run goes on from this one.
    --profile) runner+=(--profile "$(realpath -m "$2")") && mkdir -p "$2" ;;
    # --port N: the page served on this port (a browser keeps a page's
    # saved settings by its address, port included).
    --port) port=$2 ;;
    # --replace enemy.lua=tests/data/scripts/x.lua: a game file replaced
    # by a file of the repository.
    --replace) replace+="&replace=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1].replace("=", ":", 1), safe="/.:"))' "$2")" ;;
    *) break ;;
  esac
  shift 2
done
args=("$@" --trace -)

exec 3< <(exec python3 web/serve.py build-web "$root" $port)
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
read -r port <&3

query=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.quote(" ".join(sys.argv[1:]), safe="-./,"))' "${args[@]}")
status=0
# A page that never ends (a hang in the browser) fails after this long.
timeout "${KAVUN_WEB_TIMEOUT:-900}" node web/run_in_browser.js "http://127.0.0.1:$port/index.html?args=$query$replace" \
  "${runner[@]}" || status=$?
exit "$status"
