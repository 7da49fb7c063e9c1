#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for a few minutes
# (FUZZ_SECONDI, default 180) on a corpus seeded with small archives and
# result lines. Crashes land in build-fuzz/fuzz/<target>/. Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
secondi=${FUZZ_SECONDI:-180}
cartella=build-fuzz
export CCACHE_DIR=${CCACHE_DIR:-$PWD/.cache/ccache}
CC=clang CXX=clang++ cmake -S . -B "$cartella" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELTO_FUZZ=ON -DVELTO_PROVE=OFF \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build "$cartella" -j 4 --target FuzzArchivi FuzzEsito FuzzArrivi FuzzPlist FuzzCanale

semi=$cartella/fuzz/semi
mkdir -p "$semi/FuzzArchivi" "$semi/FuzzEsito" "$semi/FuzzArrivi" "$semi/FuzzPlist" "$semi/FuzzCanale"
lavoro=$(mktemp -d)
trap 'rm -rf "$lavoro"' EXIT
( cd "$lavoro" && printf 'segno dentro\n' > a.txt && printf 'altro\n' > b.txt
  zip -q "$OLDPWD/$semi/FuzzArchivi/uno.zip" a.txt b.txt 2>/dev/null || true
  tar -cf "$OLDPWD/$semi/FuzzArchivi/uno.tar" a.txt b.txt
  gzip -c a.txt > "$OLDPWD/$semi/FuzzArchivi/a.gz"
  tar -czf "$OLDPWD/$semi/FuzzArchivi/uno.tgz" a.txt b.txt
  tar -cJf "$OLDPWD/$semi/FuzzArchivi/uno.txz" a.txt )
printf 'P\t1\t2\ttesto\n' > "$semi/FuzzEsito/avanzamento"
printf 'E\t{"modo":"veloce","data":1,"durata":2,"file":3,"byte":4,"saltati":0,"trovati":[{"percorso":"\\/a","regole":[["EICAR",""]],"byte":5}],"versioneRegole":"?","numeroRegole":1,"fermata":false,"lentiPercorsi":["\\/b"],"lentiSecondi":[0.5],"controlli":[{"gruppo":"g","titolo":"t","livello":2,"valore":"v","spiegazione":"s","dettagli":["d"]}]}' > "$semi/FuzzEsito/esito"

printf '[{"percorso":"/a","data":"2026-03-05T14:07:31Z","tipo":"file","livello":"info","titolo":"t","spiegazione":"s","regole":["r"],"byte":1,"rete":-1}]' > "$semi/FuzzArrivi/esiti"

# Hostile files that once crashed or stalled a reader: nesting past the limit
# (XML and binary plists, an appcast, JSON), NUL bytes in plist texts, a path
# that is not UTF-8 in a verdict, an xz stream that expands far past its size.
python3 bench/fuzz/semi_ostili.py "$semi"
( cd "$lavoro" && head -c 50000000 /dev/zero > S.jsonl &&
  tar -cJf "$OLDPWD/$semi/FuzzArchivi/bomba.txz" S.jsonl && rm S.jsonl )

for bersaglio in FuzzArchivi FuzzEsito FuzzArrivi FuzzPlist FuzzCanale; do
  mkdir -p "$cartella/fuzz/$bersaglio/corpo"
  echo "== $bersaglio ($secondi s)"
  ( cd "$cartella/fuzz/$bersaglio" &&
    "../../bin/$bersaglio" -max_total_time="$secondi" -rss_limit_mb=2048 -max_len=1048576 \
      -print_final_stats=1 corpo "../semi/$bersaglio" 2>&1 | tail -15 ) || echo "$bersaglio: trovato un guasto (vedi $cartella/fuzz/$bersaglio)"
done
