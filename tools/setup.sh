#!/usr/bin/env bash
# Installs every Debian 12 package the game needs to build, run and test.
# Idempotent: packages already installed are skipped. Works as root or through sudo.
#   bash tools/setup.sh          what the game, its tests and benchmarks need
#   bash tools/setup.sh --fuzz   also clang and its libFuzzer runtime (the fuzz preset)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libbullet-dev librecast-dev
  libsdl2-dev libsdl2-ttf-dev libepoxy-dev libglm-dev libstb-dev
  libfreetype-dev fonts-dejavu-core
  libopenal-dev libvorbis-dev
  libgeos-dev
  nlohmann-json3-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmcrypt-dev
  libgl1-mesa-dri libegl1 xvfb xauth
  python3
)
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
