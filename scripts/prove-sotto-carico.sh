#!/usr/bin/env bash
# Runs the tests on a machine made busy on purpose, to find what passes only
# when the machine is idle: one busy process per core and a disk writer run
# for the whole time, and every round starts from a cold page cache when root.
#
#   scripts/prove-sotto-carico.sh [giri]
#       the whole suite (ctest in the build folder) `giri` times in a row
#       (default 5); each failure is named, then a summary.
#   scripts/prove-sotto-carico.sh --programma <prova> [--filtro <filtro>] [--volte M] [--insieme K]
#       one test program of the build folder (prove_Prove, prove_interfaccia…)
#       with a gtest filter, M times (default 200), K at a time (default 8);
#       ends by signal (crashes) are counted apart from failures.
#
# --occupati N keeps N cores busy instead of every one (a shared machine).
# VELTO_BUILD names the build folder (default build); it must already be built
# (scripts/compila.sh). VELTO_LAVORI sets ctest's parallel jobs (default: cores).
set -euo pipefail
cd "$(dirname "$0")/.."
cartella=${VELTO_BUILD:-build}
giri=5 programma= filtro='*' volte=200 insieme=8 occupati=$(nproc)
while [ $# -gt 0 ]; do
  case "$1" in
    --programma) programma=$2; shift 2 ;;
    --filtro) filtro=$2; shift 2 ;;
    --volte) volte=$2; shift 2 ;;
    --insieme) insieme=$2; shift 2 ;;
    --occupati) occupati=$2; shift 2 ;;
    [0-9]*) giri=$1; shift ;;
    *) echo "argomento sconosciuto: $1" >&2; exit 2 ;;
  esac
done
[ -d "$cartella" ] || { echo "$cartella manca: compilare prima con scripts/compila.sh" >&2; exit 2; }

lavoro=$(mktemp -d "${TMPDIR:-/tmp}/velto-carico.XXXXXX")
carico=()
ferma() {
  # Each loader held still, its own child (the writer's dd) ended, then the loader.
  for p in "${carico[@]}"; do
    kill -STOP "$p" 2>/dev/null || true
    pkill -P "$p" 2>/dev/null || true
    kill "$p" 2>/dev/null || true
    kill -CONT "$p" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$lavoro"
}
trap ferma EXIT
trap 'exit 130' INT TERM

# One busy loop per core, and a writer that fills and deletes a large file in its own folder.
for _ in $(seq "$occupati"); do
  ( while :; do :; done ) &
  carico+=($!)
done
mkdir "$lavoro/disco"
( while :; do
    dd if=/dev/zero of="$lavoro/disco/grande" bs=1M count=512 conv=fsync status=none || true
    rm -f "$lavoro/disco/grande"
  done ) &
carico+=($!)

cacheFredda() {
  if [ "$(id -u)" = 0 ]; then
    sync
    echo 3 > /proc/sys/vm/drop_caches
  else
    echo "(cache delle pagine non svuotata: serve root)"
  fi
}

if [ -n "$programma" ]; then
  eseguibile="$cartella/bin/$programma"
  [ -x "$eseguibile" ] || { echo "$eseguibile manca" >&2; exit 2; }
  cacheFredda
  mkdir "$lavoro/esiti"
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} ESEGUIBILE=$(realpath "$eseguibile") FILTRO=$filtro ESITI=$lavoro/esiti
  # Each copy in its own folder, so a core dump or a stray file stays with its run.
  seq "$volte" | xargs -P "$insieme" -I{} bash -c '
    mkdir "$ESITI/{}" && cd "$ESITI/{}"
    stato=0; "$ESEGUIBILE" --gtest_filter="$FILTRO" > uscita 2>&1 || stato=$?
    echo "$stato" > stato'
  crolli=0 fallite=0
  mkdir -p "$cartella/Testing/Temporary"
  rm -f "$cartella"/Testing/Temporary/carico-copia-*.log
  for d in "$lavoro"/esiti/*/; do
    stato=$(cat "$d/stato")
    [ "$stato" = 0 ] && continue
    cp "$d/uscita" "$cartella/Testing/Temporary/carico-copia-$(basename "$d").log"
    if [ "$stato" -gt 128 ]; then
      crolli=$((crolli + 1))
      echo "crollo (segnale $((stato - 128))) nella copia $(basename "$d"), dopo: $(grep -E '^\[ +(OK|FAILED|RUN) +\]' "$d/uscita" | tail -1)"
    else
      fallite=$((fallite + 1))
      echo "fallita (stato $stato) la copia $(basename "$d"): $(grep -E '^\[  FAILED  \] [^ ]+\.' "$d/uscita" | awk '{print $4}' | sort -u | tr '\n' ' ')"
    fi
  done
  echo "== $programma --gtest_filter='$filtro': $volte copie, $insieme insieme: $crolli crolli, $fallite fallite"
  [ $((crolli + fallite)) = 0 ] || echo "(uscite delle copie andate male in $cartella/Testing/Temporary/carico-copia-*.log)"
  [ $((crolli + fallite)) = 0 ]
  exit
fi

fallimenti=0
riassunto=()
for giro in $(seq "$giri"); do
  cacheFredda
  echo "== giro $giro di $giri"
  stato=0
  ( cd "$cartella" && ctest -j "${VELTO_LAVORI:-$(nproc)}" --timeout 600 --output-on-failure ) > "$lavoro/giro-$giro.log" 2>&1 || stato=$?
  if [ "$stato" = 0 ]; then
    riassunto+=("giro $giro: tutte passate")
    continue
  fi
  fallimenti=$((fallimenti + 1))
  nomi=$(grep -E '^[0-9]+:' "$cartella/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | cut -d: -f2- || true)
  while IFS= read -r riga; do
    [ -n "$riga" ] && echo "fallita nel giro $giro: $riga"
  done < <(sed -n '/^The following tests FAILED:/,$p' "$lavoro/giro-$giro.log" | grep -E '^[[:space:]]*[0-9]+ - .* \(' || true)
  riassunto+=("giro $giro: $(echo "$nomi" | grep -c . || true) fallite: $(echo $nomi)")
  cp "$lavoro/giro-$giro.log" "$cartella/Testing/Temporary/carico-giro-$giro.log"
done
echo "== riassunto"
printf '%s\n' "${riassunto[@]}"
echo "$fallimenti giri con fallimenti su $giri (registri in $cartella/Testing/Temporary/carico-giro-*.log)"
[ "$fallimenti" = 0 ]
