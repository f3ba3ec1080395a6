#!/usr/bin/env bash
# Starts the built program twice on one program folder, the second time as another login
# would (its own runtime folder, home and settings), in a virtual X display: the second
# run is refused with one message box and ends, the first one's working copy untouched;
# once the first has ended, the same second start comes up and clears what runs killed
# during a save left there. Then the same with the program installed (its databases in the
# per-user data folder): a run with the same home is refused, one with another home has a
# folder of its own and comes up. Last, runs that cannot tell whether another run holds
# the folder (a lock another user made private, a folder at the lock path they cannot
# clear, a file system that keeps no locks) are refused and leave the folder as it was.
#   second_run.sh PROGRAM_FOLDER FAIL_FLOCK_LIBRARY
set -uo pipefail
program_dir=$1
# Passed on through the environment into the virtual display's run of this script.
export BRN_FAIL_FLOCK=${2:-${BRN_FAIL_FLOCK:-}}
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }

. "$(dirname "$0")/../support/real_program.sh"

in_display "$0" "$program_dir" 400
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# as_login NAME COMMAND...: becomes COMMAND with a runtime folder, settings and home
# (LOGIN_HOME when set) of the login NAME, as the user numbered LOGIN_USER when set; only
# ever run in a subshell, so the process started is the one waited for or ended.
as_login() {
  local name=$1 run_as=()
  shift
  mkdir -p -m 700 "$work/login-$name/runtime"
  if [ -n "${LOGIN_USER:-}" ]; then
    mkdir -p "$work/login-$name/home"
    cp "$XAUTHORITY" "$work/login-$name/xauthority"
    chown -R "$LOGIN_USER:$LOGIN_USER" "$work/login-$name"
    export XAUTHORITY="$work/login-$name/xauthority"
    run_as=(setpriv --reuid="$LOGIN_USER" --regid="$LOGIN_USER" --clear-groups)
  fi
  exec env XDG_RUNTIME_DIR="$work/login-$name/runtime" XDG_CONFIG_HOME="$work/login-$name/config" \
    HOME="${LOGIN_HOME:-$work/login-$name/home}" "${run_as[@]}" "$@"
}

# program_copy FOLDER: a program folder of its own at FOLDER, with what copy_program copied.
program_copy() {
  mkdir -p "$1"
  cp "$work/brandolin3" "$work/MasterInv3.Mdb" "$work/LU_BRN3.mdb" "$work/photo3.mdb" "$work/PIExample.ki3" "$1/"
}

# listing FOLDER: every name in FOLDER with its owner, mode and content.
listing() {
  (cd "$1" && find . -printf '%p %u %m\n' | sort && find . -type f -exec sha1sum {} + | sort)
}

# first_run NAME PROGRAM ARGS...: starts PROGRAM in the background as NAME and waits for
# its main window; sets first_pid.
first_run() {
  local name=$1
  shift
  as_login "$name" "$@" >"$work/first.log" 2>&1 &
  first_pid=$!
  window_named "PIExample" >/dev/null || { cat "$work/first.log"; fail "the first run's main window did not come up"; return 1; }
}

stop_first() {
  kill "$first_pid" 2>/dev/null
  wait "$first_pid" 2>/dev/null
}

# refused NAME CASE PROGRAM ARGS...: starts PROGRAM as NAME and checks that it shows one
# message box and ends with status 1 once the box is answered.
refused() {
  local name=$1 case=$2 box pid status
  shift 2
  as_login "$name" "$@" >"$work/second.log" 2>&1 &
  pid=$!
  if box=$(window_named "^Brandolin 3$"); then
    focus "$box"
    xdotool key Return
  fi
  for _ in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    cat "$work/second.log"
    fail "$case: the second run was not refused"
    return 1
  fi
  wait "$pid"
  status=$?
  [ $status -eq 1 ] || { cat "$work/second.log"; fail "$case: the second run ended with status $status, not 1"; return 1; }
  echo "ok: $case"
}

# comes_up NAME CASE PROGRAM ARGS...: starts PROGRAM as NAME and checks that its main
# window comes up and that it then ends cleanly.
comes_up() {
  local name=$1 case=$2 output status
  shift 2
  output=$(BRN_EXIT_AFTER_SHOWN=500 as_login "$name" timeout 90 "$@" 2>&1)
  status=$?
  if [ $status -ne 0 ] || ! grep -q "^shown: " <<<"$output"; then
    echo "$output"
    fail "$case: the program did not come up (status $status)"
    return 1
  fi
  echo "ok: $case"
}

# --- one program folder beside the program ---
mkdir -p "$work/Data"
cp "$work/MasterInv3.Mdb" "$work/Data/Other.ki3"   # an empty inventory of its own
leftovers="W_O_R_K.MDB.~brn3-tmp-AbC123 BRNFileList3.txt.~brn3-tmp-Q1w2E3"
if first_run a "$work/brandolin3" KI3 "$work/PIExample.ki3"; then
  working_copy=$(sha1sum <"$work/W_O_R_K.MDB")
  # What runs killed during a save leave, and a file of the user's that looks like it.
  for f in $leftovers BRNFileList3.txt.bak BRNFileList3.txt.backup; do echo left >"$work/$f"; done
  refused b "another login on the same program folder" "$work/brandolin3" KI3 "$work/Data/Other.ki3"
  [ "$(sha1sum <"$work/W_O_R_K.MDB")" = "$working_copy" ] || fail "the second run replaced the first run's working copy"
  for f in $leftovers; do [ -f "$work/$f" ] || fail "the refused run removed $f"; done
  kill -0 "$first_pid" 2>/dev/null || fail "the first run ended"
  stop_first
  comes_up b "the same start once the first run has ended" "$work/brandolin3" KI3 "$work/Data/Other.ki3"
  for f in $leftovers; do [ ! -e "$work/$f" ] || fail "the run that holds the folder left $f"; done
  for f in BRNFileList3.txt.bak BRNFileList3.txt.backup; do
    [ -f "$work/$f" ] || fail "the run that holds the folder removed $f"
  done
fi

# --- installed: the program folder is the per-user data folder ---
mkdir -p "$work/install/bin" "$work/install/share/brandolin3"
cp "$work/brandolin3" "$work/install/bin/"
cp "$work/MasterInv3.Mdb" "$work/LU_BRN3.mdb" "$work/photo3.mdb" "$work/PIExample.ki3" "$work/install/share/brandolin3/"
export LOGIN_HOME="$work/shared-home"
if first_run c "$work/install/bin/brandolin3" KI3 "$work/PIExample.ki3"; then
  refused d "another login with the same home" "$work/install/bin/brandolin3" KI3 "$work/PIExample.ki3"
  LOGIN_HOME="$work/other-home" comes_up e "another home, its own program folder" "$work/install/bin/brandolin3" KI3 "$work/PIExample.ki3"
  stop_first
fi

unset LOGIN_HOME

# --- runs that cannot tell whether another run holds the folder ---
# undecided NAME CASE FOLDER PROGRAM ARGS...: the run is refused and FOLDER stays as it was.
undecided() {
  local name=$1 case=$2 folder=$3 before
  shift 3
  before=$(listing "$folder")
  refused "$name" "$case" "$@"
  [ "$(listing "$folder")" = "$before" ] || fail "$case: the refused run changed its program folder"
}

program_copy "$work/nolocks"
echo 4242 >"$work/nolocks/instance.lock"   # an earlier run's
undecided f "a file system that keeps no locks" "$work/nolocks" \
  env LD_PRELOAD="$BRN_FAIL_FLOCK" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0" "$work/nolocks/brandolin3" KI3 "$work/PIExample.ki3"

if [ "$(id -u)" -ne 0 ]; then
  echo "skip: runs as another user (only the superuser can start them)"
else
  chmod 755 "$work"
  # A program folder writable to all, with a lock a third user made private; the first
  # run (the superuser) holds it, the second runs as nobody.
  program_copy "$work/shared"
  chmod 777 "$work/shared"
  echo 4242 >"$work/shared/instance.lock"
  chown 4242:4242 "$work/shared/instance.lock"
  chmod 600 "$work/shared/instance.lock"
  if first_run g "$work/shared/brandolin3" KI3 "$work/PIExample.ki3"; then
    working_copy=$(sha1sum <"$work/shared/W_O_R_K.MDB")
    LOGIN_USER=65534 undecided h "another user, a third user's private lock" "$work/shared" \
      "$work/shared/brandolin3" KI3 "$work/Data/Other.ki3"
    [ "$(sha1sum <"$work/shared/W_O_R_K.MDB")" = "$working_copy" ] || fail "the other user replaced the first run's working copy"
    kill -0 "$first_pid" 2>/dev/null || fail "the first run ended"
    stop_first
  fi

  # A shared folder (sticky, writable to all) where the superuser left a folder at the lock path.
  program_copy "$work/sticky"
  chmod 1777 "$work/sticky"
  mkdir "$work/sticky/instance.lock"
  LOGIN_USER=65534 undecided i "a folder at the lock path this user cannot clear" "$work/sticky" \
    "$work/sticky/brandolin3" KI3 "$work/PIExample.ki3"
fi

[ $failures -eq 0 ] || exit 1
echo "ok"
