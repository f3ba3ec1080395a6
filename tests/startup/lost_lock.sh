#!/usr/bin/env bash
# While a run of the built program holds its program folder, the lock file the "already
# running" message names is deleted; a second run on the folder (another login's) is
# refused all the same, in a virtual X display: the first run's working copy stays as it
# is, and the first run's Ctrl+S saves its unsaved edit (read back with sqlite3).
# Then the same where the folder itself cannot be locked (its file system keeps no locks on
# folders, stood for by a preloaded library): each run says so when it starts, the second
# one comes up and takes the working copy over, and the first run's Ctrl+S says what
# happened and still saves its unsaved edit, leaving the second run's working copy alone.
#   lost_lock.sh PROGRAM_FOLDER FAIL_FOLDER_FLOCK_LIBRARY
set -uo pipefail
program_dir=$1
# Passed on through the environment into the virtual display's run of this script.
export BRN_FAIL_FOLDER_FLOCK=${2:-${BRN_FAIL_FOLDER_FLOCK:-}}
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xwininfo sqlite3
in_display "$0" "$program_dir" 400

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# edit_site: "Kept by A" typed into the site box of the window `main`, left unsaved.
edit_site() {
  window_origin "$main"
  focus "$main"
  xdotool mousemove $((wx + 360)) $((wy + 136)) click 1   # the site box
  sleep 0.4
  xdotool key ctrl+a BackSpace
  xdotool type --delay 50 "Kept by A"
  xdotool key Tab
  sleep 1
}

cp "$work/PIExample.ki3" "$work/case.ki3"
cp "$work/MasterInv3.Mdb" "$work/other.ki3"
"$work/brandolin3" KI3 "$work/case.ki3" >"$work/first.log" 2>&1 &
first=$!
main=$(window_named "case.ki3") || { cat "$work/first.log"; echo "FAIL: the first run's main window did not come up"; exit 1; }
sleep 1
edit_site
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

echo "done: a lock file deleted, the folder held"

# in_unlockable ARGS...: the program, started where folders cannot be locked.
in_unlockable() {
  env LD_PRELOAD="$BRN_FAIL_FOLDER_FLOCK" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" BRN_PRINT_MESSAGES=1 "$@"
}

if [ -z "$BRN_FAIL_FOLDER_FLOCK" ]; then
  echo "skipped: no library stands for a file system without folder locks"
else
  rm -f "$work/W_O_R_K.MDB" "$work/instance.lock"
  cp "$work/PIExample.ki3" "$work/case2.ki3"
  cp "$work/MasterInv3.Mdb" "$work/other2.ki3"
  in_unlockable "$work/brandolin3" KI3 "$work/case2.ki3" >"$work/first2.log" 2>&1 &
  first=$!
  said=$(message_in "$work/first2.log" 1 none)
  grep -q "cannot lock its program folder $work (No locks available)" <<<"$said" \
    || fail "the first run did not say that its folder cannot be locked: $said"
  grep -q "keep its lock file $work/instance.lock" <<<"$said" || fail "the first run's warning does not name the lock file: $said"
  if main=$(window_named "case2.ki3"); then
    sleep 1
    edit_site

    rm "$work/instance.lock"
    mkdir -m 700 "$work/third-runtime"
    XDG_RUNTIME_DIR="$work/third-runtime" XDG_CONFIG_HOME="$work/third-config" HOME="$work/third-home" \
      in_unlockable "$work/brandolin3" KI3 "$work/other2.ki3" >"$work/second2.log" 2>&1 &
    second=$!
    said=$(message_in "$work/second2.log" 1 "$main")
    grep -q "cannot lock its program folder" <<<"$said" || fail "the second run did not say that the folder cannot be locked: $said"
    if window_named "other2.ki3" >/dev/null; then
      sleep 1
      others=$(sha1sum <"$work/W_O_R_K.MDB")
      before=$(stat -c %Y.%Z "$work/case2.ki3")
      sleep 1.1   # a later time
      focus "$main"
      xdotool key ctrl+s
      said=$(message_in "$work/first2.log" 2 "$main")
      grep -q "The working copy $work/W_O_R_K.MDB was replaced by another run of the program" <<<"$said" \
        || fail "the first run's save did not say that its working copy was replaced: $said"
      grep -q "What this window holds is kept in a working copy of its own" <<<"$said" \
        || fail "the first run's save did not say where its work is kept: $said"
      for _ in $(seq 1 60); do
        [ "$(stat -c %Y.%Z "$work/case2.ki3")" != "$before" ] && break
        sleep 0.25
      done
      sleep 0.5
      site=$(sqlite3 "$work/case2.ki3" "SELECT LocationName FROM InventoryArea")
      [ "$site" = "Kept by A" ] || fail "the first run's edit was not saved (location '$site')"
      [ "$(sha1sum <"$work/W_O_R_K.MDB")" = "$others" ] || fail "the first run's save changed the second run's working copy"
      kill -0 "$second" 2>/dev/null || fail "the second run ended"
    else
      cat "$work/second2.log"
      fail "the second run's main window did not come up"
    fi
    kill "$second" 2>/dev/null
    wait "$second" 2>/dev/null
  else
    cat "$work/first2.log"
    fail "the first run's main window did not come up"
  fi
  kill "$first" 2>/dev/null
  wait "$first" 2>/dev/null
  echo "done: a lock file deleted, the folder cannot be locked"
fi

[ $failures -eq 0 ] || exit 1
echo "ok"
