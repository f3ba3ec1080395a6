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

# save: Ctrl+S in the main window, then waits for case.ki3 to be written; a failure when
# it is not.
save() {
  local before
  before=$(stat -c %Y.%s "$work/case.ki3")
  sleep 1.1   # a later modification time
  focus "$main"
  xdotool key ctrl+s
  for _ in $(seq 1 40); do
    [ "$(stat -c %Y.%s "$work/case.ki3")" != "$before" ] && { sleep 0.5; return 0; }
    sleep 0.25
  done
  fail "Ctrl+S wrote nothing"
  return 1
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
    timeout "$3" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" bash "$1" "$2"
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

# message_in LOG N EXCEPT: the text of the run's Nth message (the run, started with
# BRN_PRINT_MESSAGES, prints each into LOG as it shows it), once its box is up; the box (a
# window titled as the program, not EXCEPT) is answered with Return. "(no message)" when
# none comes.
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
  xdotool key Return
}
