#!/usr/bin/env bash
# Sets up the machine, builds everything under the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
cmake --preset ci
cmake --build --preset ci -j "$(nproc)"
ctest --preset ci
