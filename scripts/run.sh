#!/usr/bin/env bash
# Builds when needed and starts the program on the example planar-intercept inventory.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec build/bin/brandolin3 KI3 "$PWD/build/bin/Data/PIExample.ki3" "$@"
