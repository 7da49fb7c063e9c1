#!/usr/bin/env bash
# Configures (once) and builds into build/. Extra arguments go to cmake at configure time.
set -euo pipefail
cd "$(dirname "$0")/.."
cartella=${VELTO_BUILD:-build}
opzioni=(-G Ninja -DCMAKE_BUILD_TYPE=${VELTO_TIPO:-RelWithDebInfo} "$@")
[ -f .cache/caratteri/Jost-Bold.ttf ] && opzioni+=(-DVELTO_CARATTERI="$PWD/.cache/caratteri")
cmake -S . -B "$cartella" "${opzioni[@]}" >/dev/null
cmake --build "$cartella" -j "$(nproc)"
