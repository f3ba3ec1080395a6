#!/usr/bin/env bash
# Installs what the build needs, and with --tests what the tests need too (Debian 12, as
# root), then configures and builds into ./build. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

# What the program needs to build and run.
packages=(cmake g++ make qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite libqt6svg6
          libsqlite3-dev libgl-dev fonts-dejavu-core
          libcups2-dev)               # the program reads the print system's answer to a job
# What only the tests need (scripts/test.sh asks for them with --tests): a print system of
# their own is never installed just to run the program.
if [ "${1:-}" = "--tests" ]; then
  packages+=(xvfb xauth xdotool xclip x11-utils openbox poppler-utils libreoffice-writer-nogui
             clang libclang-rt-14-dev    # clang and its libFuzzer: scripts/fuzz.sh
             cups cups-client ghostscript    # a private print system and what its queues printed
             acl                             # setfacl and getfacl: files that other users may write
             sqlite3)                        # the saved inventory read back as another program reads it
fi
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
