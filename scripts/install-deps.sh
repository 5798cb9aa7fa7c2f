#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Glintmere needs.
# Idempotent and silent when everything is already there; uses sudo when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libcurl4-openssl-dev libssl-dev ca-certificates openssl
  libsqlite3-dev sqlite3
  libpugixml-dev nlohmann-json3-dev
  libcairo2-dev libfreetype-dev libfontconfig-dev
  libvorbis-dev libogg-dev libstb-dev
  fonts-dejavu-core fonts-liberation2
  openjdk-17-jdk-headless
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  python3
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
