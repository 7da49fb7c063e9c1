#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dipendenze.sh
if [ "${VELTO_SANITIZER:-0}" = 1 ]; then
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
fi
# The same build folder and configuration as scripts/avvia.sh: everything it
# built is reused, and the tests it did not need are built now.
scripts/compila.sh
# ctest starts the tests that took longest before first; a build folder that
# has never run them gets the usual times, so the longest do not start last.
costi="${VELTO_BUILD:-build}/Testing/Temporary/CTestCostData.txt"
if [ ! -e "$costi" ]; then
  mkdir -p "$(dirname "$costi")"
  { grep -v '^#' tests/DurateProve.txt; echo ---; } > "$costi"
fi
cd "${VELTO_BUILD:-build}"
ctest --output-on-failure -j "${VELTO_LAVORI:-$(nproc)}" --timeout 600
