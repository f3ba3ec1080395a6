#!/usr/bin/env bash
# One click on the entrance dialog's "Photo Series" tab, then Continue, starts a new photo
# series inventory, in a virtual X display without a window manager (where the click is
# also the one that activates the dialog) and with twm when it is installed. The new file
# is named PS1: a photo-series inventory brings up the book choice, a planar-intercept one
# would open the main window on PS1.ki3.
#   entrance_tab.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }

. "$(dirname "$0")/../support/real_program.sh"

in_display "$0" "$program_dir" 200
failures=0
wm_pid=

start_wm() {
  command -v twm >/dev/null || return 1
  cat >"$work/twmrc" <<'EOF'
NoDefaults
RandomPlacement
UsePPosition "on"
NoGrabServer
EOF
  twm -f "$work/twmrc" >/dev/null 2>&1 &
  wm_pid=$!
  sleep 1
  kill -0 "$wm_pid" 2>/dev/null || { wm_pid=; return 1; }
}

# new_photo_series CASE: the splash, a click on it, one click on the tab, Continue, the
# name PS1 in the new-file dialog; the book choice must come up.
new_photo_series() {
  local name=$1 splash entrance files
  rm -f "$work/Data/PS1".*
  "$work/brandolin3" >"$work/program.log" 2>&1 &
  local pid=$!
  splash=$(window_named "^Brandolin 3$") || { echo "FAIL: $name: no splash"; failures=$((failures + 1)); kill "$pid"; return; }
  eval "$(xdotool getwindowgeometry --shell "$splash")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  entrance=$(window_named "^Brandolin 3$" "$splash") || { echo "FAIL: $name: no entrance dialog"; failures=$((failures + 1)); kill "$pid"; return; }
  sleep 1
  # The dialog's tabs sit under its picture: "Photo Series" is the second one. Continue is
  # the first of the two buttons at the bottom right.
  eval "$(xdotool getwindowgeometry --shell "$entrance")"
  xdotool mousemove $((X + 180)) $((Y + 94)) click 1
  sleep 0.5
  xdotool mousemove $((X + WIDTH - 167)) $((Y + HEIGHT - 25)) click 1
  files=$(window_named "^Create New File") || { echo "FAIL: $name: no new-file dialog"; failures=$((failures + 1)); kill "$pid"; return; }
  focus "$files"
  xdotool key ctrl+a
  xdotool type PS1
  xdotool key Return
  if window_named "^Create a New Photo Series Inventory" >/dev/null; then
    echo "ok: $name"
  else
    echo "FAIL: $name: no book choice came up; windows: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
    ls "$work/Data"
    failures=$((failures + 1))
  fi
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

new_photo_series "no window manager"

if start_wm; then
  new_photo_series "twm"
  kill "$wm_pid" 2>/dev/null
  wait "$wm_pid" 2>/dev/null
else
  echo "skipped: no working twm, the window-manager case did not run"
fi

[ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "ok"
