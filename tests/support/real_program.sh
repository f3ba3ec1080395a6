# Shared by the scripts that drive the built program in a virtual X display: sourced,
# never run. The program runs from a folder of its own with its own runtime folder and
# settings, so a run never meets another running instance, the build tree's working copy
# or the user's settings.

# require_tools TOOL...: ends the test as skipped (77), naming the first tool not installed.
require_tools() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
  done
}

# fail MESSAGE: a failure of the case `wm` names, counted in `failures`.
failures=0
wm=none
pid=
fail() {
  echo "FAIL: $wm: $*"
  failures=$((failures + 1))
}

# copy_program PROGRAM_FOLDER: sets `work` to a fresh folder (removed on exit) holding the
# program, its databases and the example, and points the program's folders into it.
copy_program() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  local f
  for f in brandolin3 MasterInv3.Mdb LU_BRN3.mdb photo3.mdb PIExample.ki3; do
    cp "$1/$f" "$work/" || exit 1
  done
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" HOME="$work/home"
  unset QT_QPA_PLATFORM
}

# window_named PATTERN [EXCEPT]: the id of the first visible window whose title matches
# PATTERN and is not EXCEPT (waits up to 60 s).
window_named() {
  local id
  for _ in $(seq 1 240); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "${2:-none}" | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.25
  done
  return 1
}

# window_origin WINDOW: sets wx, wy to the window's upper-left corner on the screen.
window_origin() {
  read -r wx wy <<<"$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')"
}

# focus WINDOW: keyboard focus to a window, with or without a window manager.
focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  sleep 0.3
}

# await_case_window [FILE]: waits for the main window on FILE (case.ki3 unless given) and
# gives it the focus; sets main, wx, wy. A failure, with the program's output in
# $work/program.log, when it does not come up.
await_case_window() {
  main=$(window_named "${1:-case.ki3}") || { fail "the main window did not come up"; cat "$work/program.log"; return 1; }
  sleep 1
  window_origin "$main"
  focus "$main"
}

# stop: ends the program the script started (its process in $pid).
stop() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# save: Ctrl+S in the main window, then waits for the inventory to be written; a failure
# when it is not.
save() {
  local before
  before=$(stamp)
  focus "$main"
  xdotool key ctrl+s
  wait_saved "$before"
}

# in_display SCRIPT PROGRAM_FOLDER SECONDS: the first time through, copies the program and
# runs SCRIPT again inside a virtual display of its own (at most SECONDS), then exits with
# its status; the second time, inside the display, sets `work` to that copy.
in_display() {
  if [ -z "${BRN_IN_DISPLAY:-}" ]; then
    copy_program "$2"
    export BRN_IN_DISPLAY=1 BRN_WORK="$work"
    unset BRN_EXIT_AFTER_SHOWN
    # -noreset: a server resetting after its last client left can refuse the next program.
    timeout "$3" xvfb-run -a -n "${BRN_FIRST_DISPLAY:-99}" -s "-screen 0 1280x1024x24 -noreset" bash "$1" "$2"
    exit $?
  fi
  work=$BRN_WORK
}

# with_and_without_wm FUNCTION: runs FUNCTION in the display without a window manager, then
# under openbox when it is installed, with `wm` naming the case ("none", "openbox"); calls
# the script's own `fail` when openbox does not start.
with_and_without_wm() {
  wm=none
  "$1"
  if ! command -v openbox >/dev/null; then
    echo "skipped: openbox is not installed, the window-manager case did not run"
    return 0
  fi
  openbox --sm-disable >/dev/null 2>&1 &
  local wm_pid=$!
  wm=openbox
  sleep 1.5
  if kill -0 "$wm_pid" 2>/dev/null; then
    "$1"
    kill "$wm_pid" 2>/dev/null
    wait "$wm_pid" 2>/dev/null
  else
    fail "openbox did not start"
  fi
}

# as_user UID COMMAND...: COMMAND as the user numbered UID (in the group of that number and
# no other, as setpriv starts a login's command), with a runtime folder, home, settings and
# display access of that user's own in $work/user-UID. The script makes $work reachable to
# that user first. In a subshell (started with &, or in $(...)) COMMAND takes the subshell's
# place, so that $! is COMMAND's own process, the one a kill ends.
as_user() {
  local user=$1 own="$work/user-$1" run=(env)
  shift
  if [ ! -d "$own" ]; then
    mkdir -p "$own/runtime" "$own/home"
    chmod 700 "$own/runtime"
    cp "$XAUTHORITY" "$own/xauthority"
    chown -R "$user:$user" "$own"
  fi
  [ "$BASH_SUBSHELL" -gt 0 ] && run=(exec env)
  "${run[@]}" XDG_RUNTIME_DIR="$own/runtime" XDG_CONFIG_HOME="$own/config" HOME="$own/home" \
    XAUTHORITY="$own/xauthority" setpriv --reuid="$user" --regid="$user" --clear-groups "$@"
}

# message_in LOG N EXCEPT [KEY]: the text of the run's Nth message (the run, started with
# BRN_PRINT_MESSAGES, prints each into LOG as it shows it), once its box is up; the box (a
# window titled as the program, not EXCEPT) is answered with KEY (Return when not given).
# "(no message)" when none comes.
message_in() {
  local box
  for _ in $(seq 1 240); do
    [ "$(grep -c '^message: ' "$1")" -ge "$2" ] && break
    sleep 0.25
  done
  [ "$(grep -c '^message: ' "$1")" -ge "$2" ] || { echo "(no message)"; return 0; }
  grep '^message: ' "$1" | sed -n "$2p"
  box=$(window_named "^Brandolin 3$" "$3") || return 0
  focus "$box"
  xdotool key "${4:-Return}"
}

# click_at X Y [BUTTON]: a click (button 1 unless given) at X, Y in the window whose corner
# window_origin found.
click_at() {
  xdotool mousemove $((wx + $1)) $((wy + $2)) click "${3:-1}"
  sleep 0.4
}

# The inventory the case saves, read back by the three below: case.ki3 in the program's
# folder unless the script names another.
inventory_file() {
  echo "${inventory:-$work/case.ki3}"
}

# stamp: the inventory's modification time and size, taken a little over a second from
# now, so that the next save gives another.
stamp() {
  sleep 1.1
  stat -c %Y.%s "$(inventory_file)"
}

# wait_saved BEFORE: waits until the inventory is no longer as BEFORE (see stamp); a failure
# when it stays so.
wait_saved() {
  for _ in $(seq 1 80); do
    [ "$(stat -c %Y.%s "$(inventory_file)")" != "$1" ] && { sleep 1; return 0; }
    sleep 0.25
  done
  fail "the inventory was not written"
  return 1
}

# expect WHAT SQL VALUE: the saved inventory answers SQL with VALUE.
expect() {
  local got
  got=$(sqlite3 "$(inventory_file)" "$2")
  [ "$got" = "$3" ] && echo "ok: $wm: $1" || fail "$1: stored '$got', not '$3'"
}
