#!/usr/bin/env bash
# Installs what the build and the tests need (Debian 12, as root), then configures and
# builds into ./build. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6svg6
          libsqlite3-dev libgl-dev xvfb xauth xdotool xclip x11-utils openbox fonts-dejavu-core poppler-utils libreoffice-writer-nogui
          clang libclang-rt-14-dev    # clang and its libFuzzer: scripts/fuzz.sh
          libcups2-dev                # the program reads the print system's answer to a job
          cups cups-client ghostscript)   # tests: a private print system and what its queues printed
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]} (run as root to install them)" >&2
    exit 1
  fi
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
