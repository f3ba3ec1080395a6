#!/usr/bin/env bash
# Starts the built program in a virtual X display with a damaged single-instance lock in
# its program folder (garbage in the lock file; a folder at the lock path) and checks that
# the program starts all the same and takes the lock over.
#   damaged_lock.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }

. "$(dirname "$0")/../support/real_program.sh"
copy_program "$program_dir"
export BRN_EXIT_AFTER_SHOWN=500

start() {   # start CASE: runs the program; fails unless its main window came up
  output=$(timeout 90 xvfb-run -a -n "${BRN_FIRST_DISPLAY:-99}" "$work/brandolin3" KI3 "$work/Data/PIExample.ki3" 2>&1)
  status=$?
  [ $status -eq 0 ] || { echo "$output"; echo "$1: the program ended with status $status"; exit 1; }
  grep -q "^shown: " <<<"$output" || { echo "$output"; echo "$1: the main window did not come up"; exit 1; }
}

printf '\x89garbage\0\n\n' >"$work/instance.lock"
start "garbage lock file"

rm -f "$work/instance.lock"
mkdir -p "$work/instance.lock/left"
start "folder at the lock path"
[ -f "$work/instance.lock" ] || { echo "the lock was not taken over"; exit 1; }
echo "ok"
