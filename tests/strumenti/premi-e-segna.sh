#!/usr/bin/env bash
# Presses keys in Velto's window with xdotool, one at a time, and marks each in
# the listener's file (ascolta-bus.py) before pressing it, so the words a
# screen reader hears for a key follow that key's mark. After each key it
# waits until the bus has been quiet a moment (a running task may speak later:
# its words then come under the next mark).
#   DISPLAY=:N tests/strumenti/premi-e-segna.sh FILE [--quiete MS] KEY...
# A KEY is an xdotool key name (Tab, shift+Tab, space, Return, ctrl+shift+p),
# or "=text" to write only a mark (a file dropped, a wait).
set -eu
file=${1:?usage: premi-e-segna.sh FILE [--quiete MS] KEY...}; shift
quiete=700
[ "${1:-}" = --quiete ] && { quiete=$2; shift 2; }
ms() { date +%s%3N; }
# Until the file has not grown for $quiete ms, at most 15 s.
attendi_quiete() {
  local fine=$(( $(ms) + 15000 )) taglia prima=-1 ferma_da
  ferma_da=$(ms)
  while [ "$(ms)" -lt "$fine" ]; do
    taglia=$(stat -c %s "$file")
    if [ "$taglia" != "$prima" ]; then prima=$taglia; ferma_da=$(ms)
    elif [ $(( $(ms) - ferma_da )) -ge "$quiete" ]; then return 0; fi
    sleep 0.05
  done
}
for k in "$@"; do
  if [ "${k#=}" != "$k" ]; then
    echo "$(ms) ==== ${k#=}" >> "$file"
  else
    echo "$(ms) TASTO $k" >> "$file"
    xdotool key --clearmodifiers "$k"
  fi
  attendi_quiete
done
