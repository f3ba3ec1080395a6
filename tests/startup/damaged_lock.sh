#!/usr/bin/env bash
# Starts the built program in a virtual X display with a damaged single-instance lock at
# its lock path (garbage in the runtime folder; a folder in the cache folder when there is
# no runtime folder) and checks that the program starts all the same, with its lock
# folder private to the user.
#   damaged_lock.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }

. "$(dirname "$0")/../support/real_program.sh"
copy_program "$program_dir"
# The lock's name follows the program folder.
tag=$(printf %s "$(cd "$work" && pwd -P)" | sha1sum | cut -c1-12)
export BRN_EXIT_AFTER_SHOWN=500
unset XDG_CACHE_HOME

start() {   # start CASE: runs the program; fails unless its main window came up
  output=$(timeout 90 xvfb-run -a "$work/brandolin3" KI3 "$work/Data/PIExample.ki3" 2>&1)
  status=$?
  [ $status -eq 0 ] || { echo "$output"; echo "$1: the program ended with status $status"; exit 1; }
  grep -q "^shown: " <<<"$output" || { echo "$output"; echo "$1: the main window did not come up"; exit 1; }
}
private() {   # private FOLDER: made by this user for this user alone
  [ "$(stat -c %a:%u "$1")" = "700:$(id -u)" ] || { echo "$1 is $(stat -c %a:%u "$1"), not private"; exit 1; }
}

mkdir -m 700 "$work/runtime/brandolin3"
printf '\x89garbage\0\n\n' >"$work/runtime/brandolin3/instance-$tag.lock"
start "garbage lock file"
private "$work/runtime/brandolin3"

unset XDG_RUNTIME_DIR
mkdir -p "$work/home/.cache/brandolin3/instance-$tag.lock"
start "folder at the lock path, no runtime folder"
private "$work/home/.cache/brandolin3"
[ -f "$work/home/.cache/brandolin3/instance-$tag.lock" ] || { echo "the lock was not taken over"; exit 1; }
echo "ok"
