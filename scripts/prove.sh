#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dipendenze.sh
# The tests and benchmarks are asked for by name: a build folder last set up by
# scripts/avvia.sh has them switched off, and its stale test programs would run.
opzioni=(-DVELTO_AVVISI_COME_ERRORI=ON -DVELTO_PROVE=ON -DVELTO_BENCH=ON)
if [ "${VELTO_SANITIZER:-0}" = 1 ]; then
  opzioni+=(-DVELTO_SANITIZER=ON)
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
fi
scripts/compila.sh "${opzioni[@]}"
# ctest starts the tests that took longest before first; a build folder that
# has never run them gets the usual times, so the longest do not start last.
costi="${VELTO_BUILD:-build}/Testing/Temporary/CTestCostData.txt"
if [ ! -e "$costi" ]; then
  mkdir -p "$(dirname "$costi")"
  { grep -v '^#' tests/DurateProve.txt; echo ---; } > "$costi"
fi
cd "${VELTO_BUILD:-build}"
ctest --output-on-failure -j "${VELTO_LAVORI:-$(nproc)}" --timeout 600
