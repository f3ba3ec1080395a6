#!/usr/bin/env bash
# Ends the built program the ways a user does, in a virtual X display, and checks that the
# process itself ends each time (its single-instance lock would otherwise refuse the next
# start):
#   no window manager: File > Exit by keyboard, "Save Changes?" answered No;
#   no window manager: File > Exit by keyboard, answered Yes (the inventory is saved);
#   no window manager: the entrance dialog's Exit button;
#   with twm: the main window's close box, answered No;
#   with twm: the entrance dialog's close box.
# Each time the process must end with status 0: a crash on the way out is a failure.
#   real_exit.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }

. "$(dirname "$0")/../support/real_program.sh"

in_display "$0" "$program_dir" 560
failures=0
wm_pid=

start_wm() {
  command -v twm >/dev/null || return 1
  # A close button on the left of each title bar; windows placed where they ask to be.
  cat >"$work/twmrc" <<'EOF'
NoDefaults
RandomPlacement
UsePPosition "on"
NoGrabServer
LeftTitleButton ":xlogo" = f.delete
EOF
  twm -f "$work/twmrc" >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
  kill -0 "$wm_pid" 2>/dev/null || { wm_pid=; return 1; }   # e.g. without its fonts
}

stop_wm() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  wm_pid=
}

# Starts the program with ARGS; sets program_pid.
start_program() {
  "$work/brandolin3" "$@" >"$work/program.log" 2>&1 &
  program_pid=$!
}

# Waits up to 15 s for the program's process to end, cleanly; reports the case.
expect_ended() {
  local name=$1 status
  for _ in $(seq 1 60); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      wait "$program_pid" 2>/dev/null
      status=$?
      if [ $status -ne 0 ]; then
        echo "FAIL: $name: the program ended with status $status"
        cat "$work/program.log"
        failures=$((failures + 1))
        return 1
      fi
      echo "ok: $name"
      return 0
    fi
    sleep 0.25
  done
  echo "FAIL: $name: the program is still running after its last window closed"
  cat "$work/program.log"
  kill -9 "$program_pid" 2>/dev/null
  wait "$program_pid" 2>/dev/null
  failures=$((failures + 1))
}

# The "Save Changes?" question, answered with the key of its button (n or y).
answer_question() {
  local box
  box=$(window_named "^Brandolin 3$") || { echo "no question came up"; return 1; }
  focus "$box"
  xdotool key "$1"
}

main_window() {
  window_named "PIExample" || { echo "the main window did not come up"; cat "$work/program.log"; return 1; }
}

# File > Exit through the keyboard: Alt+F opens the menu, Up reaches its last item.
exit_by_keyboard() {
  local main
  main=$(main_window) || return 1
  focus "$main"
  xdotool key alt+f
  sleep 0.5
  xdotool key Up Return
}

# Without arguments the splash comes first: a click on it brings the entrance dialog.
entrance_window() {
  local splash
  splash=$(window_named "^Brandolin 3$") || { echo "no splash came up"; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$splash")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  window_named "^Brandolin 3$" "$splash" || { echo "the entrance dialog did not come up"; return 1; }
}

# A click on the close button that twm puts at the left of the title bar.
click_close_box() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + 8)) $((Y - 10)) click 1
}

example() {
  cp "$work/PIExample.ki3" "$work/Data/PIExample.ki3" 2>/dev/null || true
}

# --- without a window manager ---
start_program KI3 "$work/PIExample.ki3"
exit_by_keyboard && answer_question n
expect_ended "File > Exit by keyboard, no window manager, answer No"

example
start_program KI3 "$work/Data/PIExample.ki3"
exit_by_keyboard && answer_question y
expect_ended "File > Exit by keyboard, no window manager, answer Yes"

start_program
entrance=$(entrance_window) && {
  # Exit is the dialog's bottom-right button.
  eval "$(xdotool getwindowgeometry --shell "$entrance")"
  xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 24)) click 1
}
expect_ended "the entrance dialog's Exit, no window manager"

# --- with a window manager ---
if start_wm; then
  example
  start_program KI3 "$work/Data/PIExample.ki3"
  main=$(main_window) && click_close_box "$main" && answer_question n
  expect_ended "the main window's close box, twm, answer No"

  start_program
  entrance=$(entrance_window) && click_close_box "$entrance"
  expect_ended "the entrance dialog's close box, twm"
  stop_wm
else
  echo "skipped: no working twm, the window-manager cases did not run"
fi

[ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "ok"
