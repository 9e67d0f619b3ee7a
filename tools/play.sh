#!/usr/bin/env bash
# Sets up the machine, builds the game and plays it: a window when a display is
# there, else a headless run of a level that prints what happened.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/release/app/game "$@"
else
  exec ./build/release/app/game --headless "$@"
fi
