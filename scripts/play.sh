#!/usr/bin/env bash
# Installs what building and running the game needs (not what its tests
# need), builds it into build/game and starts it.
# Any arguments are passed on to the game (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVUN_SANITIZE=OFF -DKAVUN_TESTS=OFF -DKAVUN_BENCH=OFF
cmake --build build -j"$(nproc)" --target kavun
exec build/game/kavun "$@"
