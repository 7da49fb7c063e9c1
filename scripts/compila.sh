#!/usr/bin/env bash
# Configures (once) and builds into build/: the one configuration that the run
# command and the test command share, so whichever runs second finds every
# object already built and the installed program is made of the objects the
# tests ran. Arguments are the targets to build (every target when none).
set -euo pipefail
cd "$(dirname "$0")/.."
cartella=${VELTO_BUILD:-build}
# The compiler cache lives outside the clone, so a fresh clone (CI's) reuses it;
# paths are taken relative to the clone, so a clone in any folder hits the same entries.
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velto-ccache}
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
# Every option is given at every run, so a folder set up otherwise is brought
# back to this one configuration rather than kept with stale choices.
opzioni=(-G Ninja -DCMAKE_BUILD_TYPE=${VELTO_TIPO:-RelWithDebInfo}
  -DVELTO_AVVISI_COME_ERRORI=ON -DVELTO_PROVE=ON -DVELTO_BENCH=ON)
if [ "${VELTO_SANITIZER:-0}" = 1 ]; then
  opzioni+=(-DVELTO_SANITIZER=ON)
else
  opzioni+=(-DVELTO_SANITIZER=OFF)
fi
[ -f .cache/caratteri/Jost-Bold.ttf ] && opzioni+=(-DVELTO_CARATTERI="$PWD/.cache/caratteri")
cmake -S . -B "$cartella" "${opzioni[@]}" >/dev/null
bersagli=()
for b in "$@"; do bersagli+=(--target "$b"); done
cmake --build "$cartella" -j "${VELTO_LAVORI:-$(nproc)}" "${bersagli[@]}"
