#!/usr/bin/env bash
# The keyboard comes back to the main window when a message box of it closes, in the built
# program's own window, without a window manager and with openbox, driven by xdotool. On a
# copy of the example (case.ki3), plot 4's herb loading is typed (0.07, Enter, Escape);
# File > Open Planar Intercept asks "Save Changes?", answered Cancel with Escape; then Ctrl+S,
# with nothing given the focus in between, writes the typed value into case.ki3 (read back
# with sqlite3).
#   focus_after_message_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xwininfo sqlite3
in_display "$0" "$program_dir" 300

# Where the plot grid's herb column and first row stand in the main window (its layout is fixed).
herb_x=742; row1_y=386; row_h=22

keys_after_message() {
  cp "$work/PIExample.ki3" "$work/case.ki3"
  rm -rf "$work/config"
  env LC_ALL=C.UTF-8 "$work/brandolin3" KI3 "$work/case.ki3" >"$work/program.log" 2>&1 &
  pid=$!
  await_case_window || { stop; return; }
  click_at "$herb_x" $((row1_y + 3 * row_h))
  xdotool type --delay 60 0.07
  xdotool key Return
  sleep 0.3
  xdotool key Escape
  sleep 0.3

  # File > Open Planar Intercept (the menu's third item), then Cancel to "Save Changes?".
  focus "$main"
  xdotool key alt+f
  sleep 0.5
  xdotool key Down Down Return
  local box before
  box=$(window_named "^Brandolin 3$" "$main") || { fail "the question \"Save Changes?\" did not come up"; stop; return; }
  focus "$box"
  xdotool key Escape
  sleep 1
  # No focus given: the keys go where the program left the keyboard.
  before=$(stamp)
  xdotool key ctrl+s
  wait_saved "$before" && expect "Ctrl+S after the message saved the typed value" \
    "SELECT HerbTonsPerAcre FROM Plot WHERE PlotNumber = 4" 0.07
  stop
}

with_and_without_wm keys_after_message
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
