#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer into ./build-fuzz and runs each for
# FUZZ_SECONDS (default 60) from its seed corpus in tests/fuzz/corpus. A crash fails the
# run; its input is kept in build-fuzz/crashes: add it to the target's corpus and mend it.
# Without clang++ the fuzz runs are skipped (every build still replays the corpus).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${JOBS:-$(nproc)}

if ! command -v clang++ >/dev/null; then
  echo "clang++ is not installed: no fuzz runs" >&2
  exit 0
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DBRN_FUZZ=ON "${launcher[@]}" >/dev/null
targets=(import_file open_inventory)
cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

mkdir -p "$build/crashes"
status=0
for target in "${targets[@]}"; do
  # New inputs go to a scratch folder; the seeds in the source tree stay as they are.
  scratch="$build/corpus/$target"
  mkdir -p "$scratch"
  echo "== fuzz_$target for ${seconds}s"
  if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$build/crashes/$target-" "$scratch" "tests/fuzz/corpus/$target" 2>"$build/fuzz_$target.log"; then
    status=1
    tail -n 60 "$build/fuzz_$target.log" >&2
  fi
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)|cov: ' "$build/fuzz_$target.log" | tail -n 4 || true
done
exit $status
