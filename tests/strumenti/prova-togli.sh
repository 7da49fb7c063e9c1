#!/usr/bin/env bash
# scripts/togli.sh on a fixture root: the build is installed there (cmake
# --install into a DESTDIR), the helper is switched on as Velto does it (the
# links of systemctl link and enable), a home holds Velto's data and another
# app's files sit beside Velto's. Afterwards nothing the install listed is
# left, the helper was asked to stop before its files went, the home's data and
# the other app's files are where they were, and the script said where the data is.
# Usage: prova-togli.sh <source folder> <build folder>
set -euo pipefail
sorgente=$1
build=$2
radice=$(mktemp -d)
trap 'rm -rf -- "$radice"' EXIT
male() { echo "FALLITA: $*" >&2; exit 1; }

# The install lists what it wrote in the build folder's manifest, the one the
# real install keeps too: it is put back as it was.
elenco="$build/install_manifest.txt"
[ -f "$elenco" ] && cp -- "$elenco" "$radice/elenco-di-prima"
DESTDIR="$radice" cmake --install "$build" >/dev/null
cp -- "$elenco" "$radice/elenco"
if [ -f "$radice/elenco-di-prima" ]; then cp -- "$radice/elenco-di-prima" "$elenco"; else rm -f -- "$elenco"; fi
grep -qx "/usr/share/applications/com.zelk.velto.desktop" "$radice/elenco" || male "the launcher is not installed"
grep -qx "/usr/share/icons/hicolor/scalable/apps/com.zelk.velto.svg" "$radice/elenco" || male "the icon is not installed"

# The helper switched on, with systemd running: a systemctl that notes what it
# is asked and, like one that fails, removes nothing.
mkdir -p "$radice/run/systemd/system" "$radice/run/velto" "$radice/usr/bin" "$radice/etc/systemd/system/sockets.target.wants"
cat > "$radice/usr/bin/systemctl" <<EOF
#!/bin/sh
echo "\$*" >> "$radice/chiesto"
case "\$1" in is-enabled) echo enabled ;; is-active) exit 3 ;; disable) exit 1 ;; esac
exit 0
EOF
chmod +x "$radice/usr/bin/systemctl"
unita=/opt/velto/lib/systemd/system
ln -s "$unita/com.zelk.velto.aiutante.service" "$radice/etc/systemd/system/com.zelk.velto.aiutante.service"
ln -s "$unita/com.zelk.velto.aiutante.socket" "$radice/etc/systemd/system/com.zelk.velto.aiutante.socket"
ln -s "$unita/com.zelk.velto.aiutante.socket" "$radice/etc/systemd/system/sockets.target.wants/com.zelk.velto.aiutante.socket"
# Another app's files, in the same folders as Velto's.
mkdir -p "$radice/usr/share/polkit-1/actions" "$radice/usr/share/icons/hicolor/48x48/apps"
touch "$radice/usr/share/polkit-1/actions/com.zelk.velto.policy" "$radice/usr/share/applications/altra.desktop" \
      "$radice/usr/share/icons/hicolor/48x48/apps/altra.png" "$radice/etc/systemd/system/altra.service"

casa="$radice/casa"
mkdir -p "$casa/.config/velto" "$casa/.local/share/velto/Quarantena" "$casa/.cache/velto" "$casa/.config/autostart"
echo impostazioni > "$casa/.config/velto/com.zelk.velto.plist"
echo messo-da-parte > "$casa/.local/share/velto/Quarantena/file"
echo registro > "$casa/.local/share/velto/Registro.md"
printf '[Desktop Entry]\nType=Application\nName=Velto\nExec="%s"\n' /opt/velto/bin/Velto \
  > "$casa/.config/autostart/com.zelk.velto.desktop"
printf '[Desktop Entry]\nType=Application\nName=Altra\nExec=altra\n' > "$casa/.config/autostart/altra.desktop"

uscita=$(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u SUDO_USER HOME="$casa" \
         VELTO_RADICE="$radice" "$sorgente/scripts/togli.sh" 2>&1) || { echo "$uscita"; male "togli.sh failed"; }
echo "$uscita"

# The manifest names the paths without the DESTDIR.
while IFS= read -r f; do
  if [ -e "$radice$f" ] || [ -L "$radice$f" ]; then male "left behind: $f"; fi
done < "$radice/elenco"
[ ! -e "$radice/opt/velto" ] || male "/opt/velto is left"
for f in "$radice/usr/share/polkit-1/actions/com.zelk.velto.policy" \
         "$radice/etc/systemd/system/com.zelk.velto.aiutante.service" \
         "$radice/etc/systemd/system/com.zelk.velto.aiutante.socket" \
         "$radice/etc/systemd/system/sockets.target.wants/com.zelk.velto.aiutante.socket" \
         "$casa/.config/autostart/com.zelk.velto.desktop"; do
  if [ -e "$f" ] || [ -L "$f" ]; then male "left behind: $f"; fi
done
[ ! -e "$radice/run/velto" ] || male "the socket's folder is left"
grep -qx "disable --now -- com.zelk.velto.aiutante.socket com.zelk.velto.aiutante.service" "$radice/chiesto" \
  || male "the helper was not asked to stop: $(cat "$radice/chiesto")"

for f in "$radice/usr/share/applications/altra.desktop" "$radice/usr/share/icons/hicolor/48x48/apps/altra.png" \
         "$radice/etc/systemd/system/altra.service" "$casa/.config/autostart/altra.desktop"; do
  [ -e "$f" ] || male "another app's file went: $f"
done
[ "$(cat "$casa/.config/velto/com.zelk.velto.plist")" = impostazioni ] || male "the settings went"
[ "$(cat "$casa/.local/share/velto/Quarantena/file")" = messo-da-parte ] || male "the quarantine went"
[ "$(cat "$casa/.local/share/velto/Registro.md")" = registro ] || male "the log went"
[ -d "$casa/.cache/velto" ] || male "the cache went"
for detto in "le impostazioni: $casa/.config/velto" "registro delle pulizie e gli altri dati: $casa/.local/share/velto" \
             "la cache: $casa/.cache/velto"; do
  grep -qF -- "$detto" <<<"$uscita" || male "not said: $detto"
done

# Run again on what is left, it finds nothing to stop and says the same.
: > "$radice/chiesto"
sed -i 's/echo enabled/:/' "$radice/usr/bin/systemctl"
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u SUDO_USER HOME="$casa" \
  VELTO_RADICE="$radice" "$sorgente/scripts/togli.sh" >/dev/null || male "a second run failed"
! grep -q "^disable" "$radice/chiesto" || male "a second run asked to stop a helper that is gone"
echo "ok"
