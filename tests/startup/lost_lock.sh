#!/usr/bin/env bash
# While a run of the built program holds its program folder, the lock file the "already
# running" message names is deleted; a second run on the folder (another login's) is
# refused all the same, in a virtual X display: the first run's working copy stays as it
# is, and the first run's Ctrl+S saves its unsaved edit (read back with sqlite3).
#   lost_lock.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
for tool in xvfb-run xdotool xwininfo sqlite3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done

. "$(dirname "$0")/../support/real_program.sh"
in_display "$0" "$program_dir" 300

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cp "$work/PIExample.ki3" "$work/case.ki3"
cp "$work/MasterInv3.Mdb" "$work/other.ki3"
"$work/brandolin3" KI3 "$work/case.ki3" >"$work/first.log" 2>&1 &
first=$!
main=$(window_named "case.ki3") || { cat "$work/first.log"; echo "FAIL: the first run's main window did not come up"; exit 1; }
sleep 1
read -r wx wy <<<"$(xwininfo -id "$main" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')"
focus "$main"
xdotool mousemove $((wx + 360)) $((wy + 136)) click 1   # the site box
sleep 0.4
xdotool key ctrl+a BackSpace
xdotool type --delay 50 "Kept by A"
xdotool key Tab
sleep 1
working_copy=$(sha1sum <"$work/W_O_R_K.MDB")

rm "$work/instance.lock"
mkdir -m 700 "$work/second-runtime"
XDG_RUNTIME_DIR="$work/second-runtime" XDG_CONFIG_HOME="$work/second-config" HOME="$work/second-home" \
  "$work/brandolin3" KI3 "$work/other.ki3" >"$work/second.log" 2>&1 &
second=$!
if box=$(window_named "^Brandolin 3$" "$main"); then
  focus "$box"
  xdotool key Return
fi
for _ in $(seq 1 60); do
  kill -0 "$second" 2>/dev/null || break
  sleep 0.25
done
if kill -0 "$second" 2>/dev/null; then
  kill -9 "$second" 2>/dev/null
  wait "$second" 2>/dev/null
  cat "$work/second.log"
  fail "the second run was not refused"
else
  wait "$second"
  status=$?
  [ $status -eq 1 ] || { cat "$work/second.log"; fail "the second run ended with status $status, not 1"; }
fi
[ "$(sha1sum <"$work/W_O_R_K.MDB")" = "$working_copy" ] || fail "the second run replaced the first run's working copy"
kill -0 "$first" 2>/dev/null || fail "the first run ended"

before=$(stat -c %Y.%Z "$work/case.ki3")
sleep 1.1   # a later time
focus "$main"
xdotool key ctrl+s
for _ in $(seq 1 60); do
  [ "$(stat -c %Y.%Z "$work/case.ki3")" != "$before" ] && break
  sleep 0.25
done
sleep 0.5
site=$(sqlite3 "$work/case.ki3" "SELECT LocationName FROM InventoryArea")
[ "$site" = "Kept by A" ] || fail "the first run's edit was not saved (location '$site')"
kill "$first" 2>/dev/null
wait "$first" 2>/dev/null

[ $failures -eq 0 ] || exit 1
echo "ok"
