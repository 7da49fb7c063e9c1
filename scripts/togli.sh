#!/usr/bin/env bash
# Removes what scripts/avvia.sh installed (cmake --install): Velto under
# /opt/velto, its launcher in the applications folder, its icon in the hicolor
# theme, its polkit action and its helper's systemd units, the helper stopped
# first. The person's own data (settings, quarantine, logs) stays in the home,
# and the script says where. Run it as yourself: what needs root goes through
# sudo, as in scripts/avvia.sh.
#
# VELTO_RADICE (the tests' fixture folder) puts every system path under another
# root; the desktop's caches are then left alone, as an install into a DESTDIR does.
set -euo pipefail
cd "$(dirname "$0")/.."

radice=${VELTO_RADICE:-}
if [ -n "$radice" ] && { [ "${radice#/}" = "$radice" ] || [ ! -d "$radice" ]; }; then
  echo "VELTO_RADICE deve essere una cartella esistente, con il percorso assoluto: $radice" >&2
  exit 2
fi
sudo_=""
if [ "$(id -u)" -ne 0 ] && [ -z "$radice" ]; then
  if ! command -v sudo >/dev/null; then
    echo "Per togliere Velto servono i permessi di amministratore: rilancia come root (sudo non c'è)." >&2
    exit 1
  fi
  sudo_="sudo"
fi

installazione="$radice/opt/velto"
lanciatore="$radice/usr/share/applications/com.zelk.velto.desktop"
tema="$radice/usr/share/icons/hicolor"
azione="$radice/usr/share/polkit-1/actions/com.zelk.velto.policy"
unita=(com.zelk.velto.aiutante.socket com.zelk.velto.aiutante.service)
systemctl="$radice/usr/bin/systemctl"

# The person whose home holds Velto's data: the one who asked, also through sudo.
persona=$(id -un)
casa=$HOME
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ]; then
  persona=$SUDO_USER
  casa=$(getent passwd "$SUDO_USER" | cut -d: -f6)
fi
# An XDG variable counts only when it is absolute, as Velto reads it; through
# sudo they are the person's no more, and the defaults stand.
cartellaXdg() {   # <variable's value> <default under the home>
  if [ "$(id -un)" = "$persona" ] && [ "${1#/}" != "$1" ]; then echo "$1"; else echo "$casa/$2"; fi
}
config=$(cartellaXdg "${XDG_CONFIG_HOME:-}" .config)
dati=$(cartellaXdg "${XDG_DATA_HOME:-}" .local/share)
cache=$(cartellaXdg "${XDG_CACHE_HOME:-}" .cache)

# The helper first: its socket stops taking calls, the running helper ends, and
# the links that switched it on go (systemctl link and enable made them).
if [ -x "$systemctl" ] && [ -d "$radice/run/systemd/system" ]; then
  noti=()
  for u in "${unita[@]}"; do
    stato=$("$systemctl" is-enabled "$u" 2>/dev/null || true)
    if [ -n "$stato" ] || "$systemctl" is-active --quiet "$u"; then noti+=("$u"); fi
  done
  if ((${#noti[@]})); then
    echo "Fermo e spengo l'aiutante di Velto (${noti[*]})."
    $sudo_ "$systemctl" disable --now -- "${noti[@]}" || echo "systemctl non ha spento l'aiutante: tolgo i suoi collegamenti a mano." >&2
  fi
fi
# Where systemd does not run (or systemctl failed), the links are removed by
# their names: only links, which is all that switching the helper on makes.
tolto_collegamento=0
for u in "${unita[@]}"; do
  for f in "$radice/etc/systemd/system/$u" "$radice"/etc/systemd/system/*.wants/"$u"; do
    if [ -L "$f" ]; then
      $sudo_ rm -f -- "$f"
      tolto_collegamento=1
    fi
  done
done
if [ "$tolto_collegamento" = 1 ] && [ -x "$systemctl" ] && [ -d "$radice/run/systemd/system" ]; then
  $sudo_ "$systemctl" daemon-reload || true
fi
# The socket's folder, once the socket has gone with its unit.
[ -d "$radice/run/velto" ] && $sudo_ rmdir --ignore-fail-on-non-empty -- "$radice/run/velto"

# A Velto still open keeps running from the removed files until it is closed.
for p in /proc/[0-9]*; do
  exe=$(readlink "$p/exe" 2>/dev/null || true)
  if [ "${exe% (deleted)}" = "$installazione/bin/Velto" ]; then
    echo "Velto è ancora aperta (pid ${p#/proc/}): resta in funzione finché non ne esci («Esci», Ctrl+Q)."
  fi
done

echo "Tolgo $installazione, il lanciatore, l'icona e l'azione di polkit."
$sudo_ rm -rf -- "$installazione"
$sudo_ rm -f -- "$lanciatore" "$azione"
shopt -s nullglob
icone=("$tema"/*/apps/com.zelk.velto.png "$tema"/*/apps/com.zelk.velto.svg)
shopt -u nullglob
((${#icone[@]})) && $sudo_ rm -f -- "${icone[@]}"

# The folders the install made, when they are empty and no package owns them
# (the theme's own folders belong to hicolor-icon-theme, and stay).
togliSeVuota() {
  local c=$1
  [ -d "$c" ] && [ ! -L "$c" ] || return 0
  [ -z "$(ls -A -- "$c")" ] || return 0
  if command -v dpkg-query >/dev/null && dpkg-query -S -- "${c#"$radice"}" >/dev/null 2>&1; then return 0; fi
  $sudo_ rmdir -- "$c"
}
for c in "$tema"/*/apps; do togliSeVuota "$c"; done
for c in "$tema"/* "$tema" "$radice/usr/share/icons" "$(dirname "$lanciatore")" "$(dirname "$azione")" \
         "$radice/usr/share/polkit-1"; do
  togliSeVuota "$c"
done

# The desktop's caches forget the launcher and the icon.
if [ -z "$radice" ]; then
  if command -v gtk-update-icon-cache >/dev/null && [ -f "$tema/index.theme" ]; then
    $sudo_ gtk-update-icon-cache --quiet --force "$tema" || true
  fi
  if command -v update-desktop-database >/dev/null && [ -d "$(dirname "$lanciatore")" ]; then
    $sudo_ update-desktop-database --quiet "$(dirname "$lanciatore")" || true
  fi
fi

# Velto's start at login, written by Velto in the home, starts nothing any
# more: it goes, removed as the person (never as root inside a home).
voce="$config/autostart/com.zelk.velto.desktop"
if [ -e "$voce" ] || [ -L "$voce" ]; then
  if [ "$(id -un)" = "$persona" ]; then rm -f -- "$voce"; else sudo -u "$persona" -- rm -f -- "$voce"; fi
  echo "Tolta anche la voce che apriva Velto all'accesso ($voce)."
fi

# What the last install wrote, by the build folder's list: a file still there
# is said (the list itself is never a list of files to remove as root).
rimasti=()
for f in "$installazione" "$lanciatore" "$azione" \
         "$radice"/etc/systemd/system/com.zelk.velto.aiutante.* "$radice"/etc/systemd/system/*.wants/com.zelk.velto.aiutante.*; do
  if [ -e "$f" ] || [ -L "$f" ]; then rimasti+=("$f"); fi
done
elenco="${VELTO_BUILD:-build}/install_manifest.txt"
if [ -f "$elenco" ]; then
  while IFS= read -r f; do
    if [ -e "$radice$f" ] || [ -L "$radice$f" ]; then rimasti+=("$radice$f"); fi
  done < "$elenco"
fi
if ((${#rimasti[@]})); then
  echo "Non tutto è stato tolto; restano:" >&2
  printf '  %s\n' "${rimasti[@]}" | sort -u >&2
  exit 1
fi

echo "Velto è stata tolta dal computer."
tuoi=()
[ -d "$config/velto" ] && tuoi+=("  le impostazioni: $config/velto")
[ -d "$dati/velto" ] && tuoi+=("  la quarantena, il registro delle pulizie e gli altri dati: $dati/velto")
[ -d "$cache/velto" ] && tuoi+=("  la cache: $cache/velto")
if ((${#tuoi[@]})); then
  echo "I tuoi dati restano nella tua cartella personale; se non ti servono più, cancellali da lì:"
  printf '%s\n' "${tuoi[@]}"
else
  echo "Nella tua cartella personale non ci sono dati di Velto."
fi
if [ -d "$radice/var/lib/velto/Quarantena" ] || [ -e "$radice/var/log/velto/aiutante.log" ]; then
  echo "Restano anche la quarantena dell'aiutante ($radice/var/lib/velto/Quarantena) e il suo registro ($radice/var/log/velto/aiutante.log)."
fi
