#!/usr/bin/env bash
# Sets up the machine, builds the game and plays it: a window when a display is there (the game
# boots through GameManager to level 1's gameplay screen; click to start, drag to steer), else a
# headless run of level 1 with a short scripted drag that prints what happened.
# Any arguments go to the game itself (see `game --help`), e.g. `bash tools/play.sh --scene Demo`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/game "$@"
elif [ "$#" -gt 0 ]; then
  exec ./build/release/app/game --headless "$@"
else
  # A throw-away data folder, so the run starts at level 1 and leaves the player's save alone.
  data="$(mktemp -d)"
  trap 'rm -rf "$data"' EXIT
  ./build/release/app/game --headless --scene GameManager --frames 900 \
    --script app/scripts/first_level_drag.json --data-dir "$data"
fi
