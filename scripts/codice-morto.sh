#!/usr/bin/env bash
# Lists the product functions that nothing in the shipped executables reaches,
# for reviewers. Velto and velto-aiutante are built in a folder of their own
# with every function and datum in a section of its own
# (-ffunction-sections -fdata-sections), then linked again with every object
# of our own libraries taken in (--whole-archive, so a file nobody calls is
# seen too) and -Wl,--gc-sections -Wl,--print-gc-sections. The sections the
# linker drops that come from our own sources are printed demangled, one per
# line, with the object they came from. Code that only the tests or the
# self-test harness use shows here as well: read the list, do not delete by it
# blindly. The harness's own staging (sample states of the check, the deep
# checks over a given output, the AI-junk trial, the graphics figure) lives in
# main/Prove/Motore, outside the product, so it is not listed.
#
# What the list holds and is meant to: the ink contrast rule
# (motore/Puntini/Contrasto.cpp), which the legibility tests hold both
# palettes to and the app never computes at run time; and, in an ordinary
# build folder, copies of inline functions and templates that each object
# carries and the linker keeps once (constructors, destructors, nlohmann and
# std instances): those are not code of ours nobody reaches.
#
#   scripts/codice-morto.sh                       # build-morto/, the list on stdout
#   VELTO_BUILD_MORTO=build scripts/codice-morto.sh
#       # an ordinary build folder: whole files nobody reaches, and unused
#       # inline functions, but not single functions inside a used file
set -euo pipefail
cd "$(dirname "$0")/.."
cartella=${VELTO_BUILD_MORTO:-build-morto}
lavori=${VELTO_LAVORI:-$(nproc)}
export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/velto-ccache}
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
if [ ! -f "$cartella/build.ninja" ]; then
  opzioni=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTO_PROVE=OFF -DVELTO_BENCH=OFF
    "-DCMAKE_C_FLAGS=-ffunction-sections -fdata-sections"
    "-DCMAKE_CXX_FLAGS=-ffunction-sections -fdata-sections")
  [ -f .cache/caratteri/Jost-Bold.ttf ] && opzioni+=(-DVELTO_CARATTERI="$PWD/.cache/caratteri")
  cmake -S . -B "$cartella" "${opzioni[@]}" >/dev/null
fi
cmake --build "$cartella" -j "$lavori" --target Velto velto-aiutante >/dev/null

registro=$(mktemp -d)
trap 'rm -rf "$registro"' EXIT
for uscita in bin/Velto libexec/velto/velto-aiutante; do
  eseguibile=${uscita##*/}
  comando=$(cd "$cartella" && ninja -t commands "$uscita" | tail -n 1)
  comando=${comando#: && }
  comando=${comando%% && :*}
  # Our own archives whole; the link goes to a scratch file, the build's stays.
  comando=$(printf '%s' "$comando" |
    sed -E "s# -o $uscita # -o $registro/$eseguibile #;
            s#( [^ ]*/libvelto_[a-z_]+\.a)# -Wl,--whole-archive\1 -Wl,--no-whole-archive#g")
  (cd "$cartella" && eval "$comando -Wl,--gc-sections -Wl,--print-gc-sections") \
    2>"$registro/$eseguibile.txt" || { cat "$registro/$eseguibile.txt" >&2; exit 1; }
done

# "removing unused section '.text._ZN5velto…' in file 'main/motore/libvelto_motore.a(Foo.cpp.o)'"
# Only code of our own libraries counts; the toolchain's and the libraries'
# own leftovers are not ours to mend.
perEseguibile() {
  sed -n "s/.*removing unused section '\.text\.\{0,1\}\([^']*\)' in file '\([^']*\)'.*/\1	\2/p" "$1" |
    grep -E "	(main|aiutante)/" |
    awk -F'\t' '{ f = $2; sub(/.*\//, "", f); print ($1 == "" ? "(the whole file)" : $1) "\t" f }' |
    sort -u
}
perEseguibile "$registro/Velto.txt" >"$registro/Velto.morti"
perEseguibile "$registro/velto-aiutante.txt" >"$registro/velto-aiutante.morti"
# A library both executables link is dead code only where neither reaches it.
condivise=$(comm -12 <(cut -f2 "$registro/Velto.morti" | sed 's/(.*//' | sort -u) \
                     <(cut -f2 "$registro/velto-aiutante.morti" | sed 's/(.*//' | sort -u) | paste -sd'|')
{
  comm -12 "$registro/Velto.morti" "$registro/velto-aiutante.morti"
  if [ -n "$condivise" ]; then
    grep -vE "	($condivise)\(" "$registro/Velto.morti" || true
    grep -vE "	($condivise)\(" "$registro/velto-aiutante.morti" || true
  else
    cat "$registro/Velto.morti" "$registro/velto-aiutante.morti"
  fi
} |
  c++filt |
  grep -vE '^(std::|__gnu_cxx::|void std::|QtPrivate::|Q[A-Z])' |
  sort -u
