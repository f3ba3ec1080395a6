#!/usr/bin/env bash
# Starts the built program in a virtual X display on the example inventory, as the
# README's first command does, and checks that its main window comes up with the example
# open and that the program then ends cleanly.
#   real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }

. "$(dirname "$0")/../support/real_program.sh"
copy_program "$program_dir"
export BRN_EXIT_AFTER_SHOWN=1500

output=$(timeout 90 xvfb-run -a -n "${BRN_FIRST_DISPLAY:-99}" "$work/brandolin3" KI3 "$work/Data/PIExample.ki3" 2>&1)
status=$?
echo "$output"
[ $status -eq 0 ] || { echo "the program ended with status $status"; exit 1; }
grep -q "^shown: .*$work/Data/PIExample.ki3" <<<"$output" || { echo "the main window did not show the example"; exit 1; }
[ -f "$work/Data/PIExample.ki3" ] || { echo "the example was not placed in Data"; exit 1; }
[ -d "$work/PhotoImages" ] || { echo "PhotoImages was not made"; exit 1; }
cmp -s "$work/PIExample.ki3" "$work/Data/PIExample.ki3" || { echo "opening changed the example file"; exit 1; }
echo "ok"
