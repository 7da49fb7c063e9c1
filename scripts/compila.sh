#!/usr/bin/env bash
# Configures (once) and builds into build/. Extra arguments go to cmake at configure time.
set -euo pipefail
cd "$(dirname "$0")/.."
cartella=${VELTO_BUILD:-build}
# The compiler cache lives outside the clone, so a fresh clone (CI's) reuses it;
# paths are taken relative to the clone, so a clone in any folder hits the same entries.
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velto-ccache}
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
opzioni=(-G Ninja -DCMAKE_BUILD_TYPE=${VELTO_TIPO:-RelWithDebInfo} "$@")
[ -f .cache/caratteri/Jost-Bold.ttf ] && opzioni+=(-DVELTO_CARATTERI="$PWD/.cache/caratteri")
cmake -S . -B "$cartella" "${opzioni[@]}" >/dev/null
cmake --build "$cartella" -j "${VELTO_LAVORI:-$(nproc)}"
