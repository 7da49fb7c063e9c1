#!/usr/bin/env bash
# Installs what is missing, builds, installs Velto under /opt/velto (as root,
# with its helper's systemd units) and starts the installed copy.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/dipendenze.sh
# The build folder and configuration of scripts/prove.sh; only what gets
# installed is built here, so after the tests nothing is compiled again.
scripts/compila.sh velto_installabile
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Velto ha bisogno di uno schermo: nessun display grafico trovato (DISPLAY e WAYLAND_DISPLAY non sono impostati)." >&2
  exit 1
fi
sudo_=""; [ "$(id -u)" -eq 0 ] || sudo_="sudo"
# Installed without debug information; the build folder's copies keep it.
$sudo_ cmake --install "${VELTO_BUILD:-build}" --strip >/dev/null
exec /opt/velto/bin/Velto "$@"
