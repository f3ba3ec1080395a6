#!/usr/bin/env bash
# Builds when needed and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
