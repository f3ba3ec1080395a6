#!/usr/bin/env bash
# Starts the built program twice on one program folder, the second time as another login
# would (its own runtime folder, home and settings), in a virtual X display: the second
# run is refused with one message box and ends, the first one's working copy untouched;
# once the first has ended, the same second start comes up. Then the same with the
# program installed (its databases in the per-user data folder): a run with the same home
# is refused, one with another home has a folder of its own and comes up.
#   second_run.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }

. "$(dirname "$0")/../support/real_program.sh"

in_display "$0" "$program_dir" 400
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# as_login NAME COMMAND...: becomes COMMAND with a runtime folder, settings and home
# (LOGIN_HOME when set) of the login NAME; only ever run in a subshell, so the process
# started is the one waited for or ended.
as_login() {
  local name=$1
  shift
  mkdir -p -m 700 "$work/login-$name/runtime"
  exec env XDG_RUNTIME_DIR="$work/login-$name/runtime" XDG_CONFIG_HOME="$work/login-$name/config" \
    HOME="${LOGIN_HOME:-$work/login-$name/home}" "$@"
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
if first_run a "$work/brandolin3" KI3 "$work/PIExample.ki3"; then
  working_copy=$(sha1sum <"$work/W_O_R_K.MDB")
  refused b "another login on the same program folder" "$work/brandolin3" KI3 "$work/Data/Other.ki3"
  [ "$(sha1sum <"$work/W_O_R_K.MDB")" = "$working_copy" ] || fail "the second run replaced the first run's working copy"
  kill -0 "$first_pid" 2>/dev/null || fail "the first run ended"
  stop_first
  comes_up b "the same start once the first run has ended" "$work/brandolin3" KI3 "$work/Data/Other.ki3"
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

[ $failures -eq 0 ] || exit 1
echo "ok"
