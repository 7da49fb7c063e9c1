#!/usr/bin/env bash
# Builds the fuzz targets (bench/fuzz/Fuzz*.cpp) with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/ and runs each
# for a few minutes (FUZZ_SECONDI, default 180), seeded with its corpus kept in
# bench/fuzz/corpus/<target>/. What a run learns stays in
# build-fuzz/fuzz/<target>/corpo; a crash lands in build-fuzz/fuzz/<target>/ as
# crash-<hash>: add it to the target's corpus once mended, so the replay in the
# tests keeps it mended. Not part of CI (the tests replay the corpora only).
set -euo pipefail
cd "$(dirname "$0")/.."
secondi=${FUZZ_SECONDI:-180}
cartella=build-fuzz

# clang and its libFuzzer runtime, installed here only: the tests never need them.
libfuzzer() { ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; }
if ! command -v clang++ >/dev/null || ! libfuzzer; then
  sudo_=""; [ "$(id -u)" -eq 0 ] || sudo_="sudo"
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends clang libclang-rt-dev >/dev/null
fi

export CCACHE_DIR=${CCACHE_DIR:-$PWD/.cache/ccache}
CC=clang CXX=clang++ cmake -S . -B "$cartella" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELTO_FUZZ=ON -DVELTO_PROVE=OFF -DVELTO_BENCH=OFF \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
bersagli=()
for f in bench/fuzz/Fuzz*.cpp; do bersagli+=("$(basename "$f" .cpp)"); done
[ $# -gt 0 ] && bersagli=("$@")   # only the targets named, when any
cmake --build "$cartella" -j "${VELTO_LAVORI:-4}" --target "${bersagli[@]}"

for bersaglio in "${bersagli[@]}"; do
  mkdir -p "$cartella/fuzz/$bersaglio/corpo"
  echo "== $bersaglio ($secondi s)"
  ( cd "$cartella/fuzz/$bersaglio" &&
    "../../bin/$bersaglio" -max_total_time="$secondi" -rss_limit_mb=2048 -max_len=1048576 \
      -print_final_stats=1 corpo "$OLDPWD/bench/fuzz/corpus/$bersaglio" 2>&1 | tail -15 ) ||
    echo "$bersaglio: trovato un guasto (vedi $cartella/fuzz/$bersaglio)"
done
