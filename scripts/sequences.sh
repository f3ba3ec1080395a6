#!/usr/bin/env bash
# Plays random sequences of the user's commands on the main window for SEQUENCE_SECONDS
# (default 120), from a seed it prints, in the sanitizer build when there is one (so a
# memory fault on the way fails it too), else in ./build. A failing sequence is shrunk and
# printed with the seed and a --replay line: replay it with
#   build/tests/test_command_sequences --replay "..."
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${SEQUENCE_SECONDS:-120}
build=${SEQUENCE_BUILD:-}
if [ -z "$build" ]; then
  build=build
  [ -d build-asan ] && build=build-asan
fi
if [ ! -d "$build" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target test_command_sequences

export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0
echo "== command sequences for ${seconds}s ($build)"
"$build/tests/test_command_sequences" --seconds "$seconds"
