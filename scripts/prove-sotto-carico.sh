#!/usr/bin/env bash
# Runs the tests on a machine made busy on purpose, to find what passes only
# when the machine is idle: one busy process per core and a disk writer run
# for the whole time, and every round starts from a cold page cache when root.
#
#   scripts/prove-sotto-carico.sh [giri]
#       the whole suite (ctest in the build folder) `giri` times in a row
#       (default 5); each failure is named, then a summary.
#   scripts/prove-sotto-carico.sh --programma <prova>[,<prova>…] [--filtro <filtro>] [--volte M] [--insieme K]
#       test programs of the build folder (prove_Prove, prove_interfaccia…),
#       each whole in one process or with a gtest filter, M times each
#       (default 200), K copies at a time (default 8); --programma may also be
#       given more than once.
#   scripts/prove-sotto-carico.sh --tutti-i-programmi [--volte M] [--insieme K]
#       the same for every test program of the build folder (bin/prove_*).
#   Each failing test is named with its output (the copy's whole output is
#   kept), ends by signal (crashes) are counted apart from failures and name
#   the test that was running, and a last table counts the failures of each test.
#
# --occupati N keeps N cores busy instead of every one (a shared machine).
# VELTO_BUILD names the build folder (default build); it must already be built
# (scripts/compila.sh). VELTO_LAVORI sets ctest's parallel jobs (default: cores).
set -euo pipefail
cd "$(dirname "$0")/.."
cartella=${VELTO_BUILD:-build}
giri=5 programmi=() tutti=0 filtro='*' volte=200 insieme=8 occupati=$(nproc)
while [ $# -gt 0 ]; do
  case "$1" in
    --programma) IFS=', ' read -r -a nomi <<< "$2"; programmi+=("${nomi[@]}"); shift 2 ;;
    --tutti-i-programmi) tutti=1; shift ;;
    --filtro) filtro=$2; shift 2 ;;
    --volte) volte=$2; shift 2 ;;
    --insieme) insieme=$2; shift 2 ;;
    --occupati) occupati=$2; shift 2 ;;
    [0-9]*) giri=$1; shift ;;
    *) echo "argomento sconosciuto: $1" >&2; exit 2 ;;
  esac
done
[ -d "$cartella" ] || { echo "$cartella manca: compilare prima con scripts/compila.sh" >&2; exit 2; }
if [ "$tutti" = 1 ]; then
  for e in "$cartella"/bin/prove_*; do
    [ -x "$e" ] && [ -f "$e" ] && programmi+=("$(basename "$e")")
  done
  [ ${#programmi[@]} -gt 0 ] || { echo "nessun programma di prova in $cartella/bin" >&2; exit 2; }
fi
for p in "${programmi[@]}"; do
  [ -x "$cartella/bin/$p" ] || { echo "$cartella/bin/$p manca" >&2; exit 2; }
done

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

# The output of one test inside a copy's output: from its start to its end,
# or to the end of the output when the copy died inside it.
uscitaDelTest() {
  awk -v t="$1" '
    index($0, "[ RUN      ] " t) == 1 && length($0) == length("[ RUN      ] " t) { dentro = 1 }
    dentro { print }
    dentro && (index($0, "[       OK ] " t " (") == 1 || index($0, "[  FAILED  ] " t " (") == 1) { exit }
  ' "$2"
}

# The first 60 lines of a failing test's output, indented under its name.
mostraUscita() {
  local righe
  righe=$(uscitaDelTest "$1" "$2")
  { printf "%s\n" "$righe" | head -60 | sed "s/^/    /"; } || true
  [ "$(echo "$righe" | wc -l)" -le 60 ] || echo "    … (il resto in $3)"
}

if [ ${#programmi[@]} -gt 0 ]; then
  cacheFredda
  mkdir "$lavoro/esiti"
  export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} CARTELLA=$(realpath "$cartella") FILTRO=$filtro ESITI=$lavoro/esiti
  # Each copy in its own folder, so a core dump or a stray file stays with its run.
  for p in "${programmi[@]}"; do
    for i in $(seq "$volte"); do echo "$p $i"; done
  done | xargs -P "$insieme" -L 1 bash -c '
    mkdir "$ESITI/$0-$1" && cd "$ESITI/$0-$1"
    stato=0; "$CARTELLA/bin/$0" --gtest_filter="$FILTRO" > uscita 2>&1 || stato=$?
    echo "$stato" > stato'
  crolli=0 fallite=0
  mkdir -p "$cartella/Testing/Temporary"
  rm -f "$cartella"/Testing/Temporary/carico-copia-*.log
  : > "$lavoro/nomi"
  for d in "$lavoro"/esiti/*/; do
    stato=$(cat "$d/stato")
    [ "$stato" = 0 ] && continue
    copia=$(basename "$d")
    registro="$cartella/Testing/Temporary/carico-copia-$copia.log"
    cp "$d/uscita" "$registro"
    if [ "$stato" -gt 128 ]; then
      crolli=$((crolli + 1))
      # The test that was running: started and never ended.
      inCorso=$(awk '/^\[ RUN      \] /{t=$4} /^\[ +(OK|FAILED) +\] /{if ($4==t) t=""} END{print t}' "$d/uscita")
      if [ -n "$inCorso" ]; then
        echo "crollo (segnale $((stato - 128))) nella copia $copia, durante $inCorso"
        echo "$inCorso (crollo)" >> "$lavoro/nomi"
        mostraUscita "$inCorso" "$d/uscita" "$registro"
      else
        echo "crollo (segnale $((stato - 128))) nella copia $copia, fuori dai test"
        tail -20 "$d/uscita" | sed 's/^/    /'
      fi
    else
      fallite=$((fallite + 1))
      nomiFalliti=$(grep -E '^\[  FAILED  \] [^ ]+\.[^ ]+ \(' "$d/uscita" | awk '{print $4}' | sort -u || true)
      echo "fallita (stato $stato) la copia $copia: $(echo $nomiFalliti)"
      [ -n "$nomiFalliti" ] || tail -20 "$d/uscita" | sed 's/^/    /'
      for t in $nomiFalliti; do
        echo "$t" >> "$lavoro/nomi"
        echo "  $t:"
        mostraUscita "$t" "$d/uscita" "$registro"
      done
    fi
  done
  echo "== ${programmi[*]} --gtest_filter='$filtro': $volte copie di ciascuno, $insieme insieme: $crolli crolli, $fallite fallite"
  if [ $((crolli + fallite)) != 0 ]; then
    echo "== quante volte è andato male ciascun test"
    sort "$lavoro/nomi" | uniq -c | sort -rn
    echo "(uscite delle copie andate male in $cartella/Testing/Temporary/carico-copia-*.log)"
  fi
  [ $((crolli + fallite)) = 0 ]
  exit
fi

fallimenti=0
riassunto=()
# A failed round of an earlier run must not sit beside this run's summary.
mkdir -p "$cartella/Testing/Temporary"
rm -f "$cartella"/Testing/Temporary/carico-giro-*.log
for giro in $(seq "$giri"); do
  cacheFredda
  echo "== giro $giro di $giri"
  stato=0
  ( cd "$cartella" && ctest -j "${VELTO_LAVORI:-$(nproc)}" --timeout 600 --output-on-failure ) > "$lavoro/giro-$giro.log" 2>&1 || stato=$?
  if [ "$stato" = 0 ]; then
    # ctest's own count, so a round that found fewer tests than the build has shows it.
    riassunto+=("giro $giro: tutte passate ($(grep -oE '[0-9]+ tests failed out of [0-9]+' "$lavoro/giro-$giro.log" | awk '{print $NF}') prove)")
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
