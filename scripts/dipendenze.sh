#!/usr/bin/env bash
# Installs what building, running and testing Velto need on Debian 12, and the
# Jost faces from the npm registry. Safe to run again: it installs only what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

pacchetti=(
  build-essential cmake ninja-build ccache pkg-config git
  python3
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libyara-dev yara libarchive-dev libplist-dev libplist-utils
  libsqlite3-dev sqlite3 libssl-dev libcurl4-openssl-dev libpugixml-dev libseccomp-dev libicu-dev
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev
  qt6-image-formats-plugins
  libqt6svg6
  fontconfig
  desktop-file-utils
  xvfb xauth x11-utils lsof procps util-linux pkexec
  openbox trayer picom x11-xserver-utils
  xdotool at-spi2-core python3-pyatspi libnss-wrapper
  libnss3-tools
  clang lld llvm
  libxcb1-dev
  libvips-dev
  libglib2.0-dev
  openssl ca-certificates
  dnsmasq-base
  golang-go
  dbus-daemon
  libsystemd-dev polkitd
  gdu
)
mancanti=()
for p in "${pacchetti[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || mancanti+=("$p")
done
if ((${#mancanti[@]})); then
  sudo_=""; [ "$(id -u)" -eq 0 ] || sudo_="sudo"
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends "${mancanti[@]}" >/dev/null
fi

# The Jost faces (SIL Open Font License) into .cache/caratteri; the build
# copies them into the resource folder "Caratteri". Without them the views fall
# back to the system font, so a failure here is not fatal, but it is said.
caratteri=.cache/caratteri
# npm fetches them from its registry; it is installed only when they are missing.
if [ ! -f "$caratteri/Jost-Bold.ttf" ] && ! command -v npm >/dev/null; then
  sudo_=""; [ "$(id -u)" -eq 0 ] || sudo_="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends npm >/dev/null 2>&1 || true
fi
if [ ! -f "$caratteri/Jost-Bold.ttf" ] && ! command -v npm >/dev/null; then
  echo "Caratteri Jost non scaricati: npm, che li prende dal suo registro, non si è potuto installare" \
       "(sudo apt-get install npm, poi rilancia); intanto si userà il carattere di sistema." >&2
elif [ ! -f "$caratteri/Jost-Bold.ttf" ]; then
  mkdir -p "$caratteri" .cache/npm
  if (cd .cache/npm && timeout 120 npm pack --silent @expo-google-fonts/jost@0.4.2 >/dev/null 2>&1); then
    tar -xzf .cache/npm/expo-google-fonts-jost-0.4.2.tgz -C .cache/npm
    for f in .cache/npm/package/*/Jost_*.ttf; do
      nome=$(basename "$f" .ttf)          # Jost_700Bold, Jost_700Bold_Italic
      peso=${nome#Jost_}; peso=${peso#[0-9][0-9][0-9]}
      cp "$f" "$caratteri/Jost-${peso/_Italic/Italic}.ttf"
    done
    cp .cache/npm/package/LICENSE_FONT "$caratteri/OFL.txt" 2>/dev/null || true
  else
    echo "Caratteri Jost non scaricati: il registro di npm non ha risposto entro 2 minuti;" \
         "si userà il carattere di sistema." >&2
  fi
fi
