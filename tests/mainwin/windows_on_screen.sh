#!/usr/bin/env bash
# Every window of the built program, its frame included, lies within the screen: on a
# 1366 x 768 and a 1280 x 800 screen at scale 1 and a 2560 x 1600 screen at scale 2, with
# openbox and without a window manager. The geometry is the X server's: the window's own
# and that of the frame the window manager put around it. Windows: the main window of each
# inventory type, the photo dialog (whose "Accept and Close", at its bottom right, must
# still take a click), the notes, the preferences, the import dialog, the entrance dialog,
# the new-file dialog and the photo-series creation.
#   windows_on_screen.sh PROGRAM_FOLDER
# With BRN_WINDOW_SHOTS=FOLDER a screenshot of each window is left there.
set -uo pipefail
program_dir=$1
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }
command -v xwininfo >/dev/null || { echo "xwininfo is not installed"; exit 77; }

. "$(dirname "$0")/../support/real_program.sh"

# Outside the display: one virtual display per screen size, each run of this script inside.
if [ -z "${BRN_IN_DISPLAY:-}" ]; then
  copy_program "$program_dir"
  cp "$program_dir/PSExample.kS3" "$work/" || exit 1
  failures=0
  # -noreset: the server resets when its last client leaves, and a program started then can
  # be refused ("could not connect to display"); each case here ends one run and starts one.
  for screen in 1366x768:1 1280x800:1 2560x1600:2; do
    BRN_IN_DISPLAY=1 BRN_WORK=$work BRN_SCREEN=${screen%:*} BRN_SCALE=${screen#*:} \
      timeout 400 xvfb-run -a -n "${BRN_FIRST_DISPLAY:-99}" -s "-screen 0 ${screen%:*}x24 -noreset" bash "$0" "$program_dir" \
      || failures=$((failures + 1))
  done
  [ $failures -eq 0 ] || { echo "$failures screen(s) failed"; exit 1; }
  echo "ok"
  exit 0
fi

work=$BRN_WORK
screen_w=${BRN_SCREEN%x*}
screen_h=${BRN_SCREEN#*x}
scale=$BRN_SCALE
export QT_SCALE_FACTOR=$scale
failures=0
wm=none

fail() {
  echo "FAIL: $BRN_SCREEN x$scale, $wm: $*"
  failures=$((failures + 1))
}

# frame_of WINDOW: the window the window manager put around it (the window itself without one).
frame_of() {
  local id=$1 parent root
  root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
  while :; do
    parent=$(xwininfo -tree -id "$id" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -z "$parent" ] || [ "$parent" = "$root" ] && break
    id=$parent
  done
  echo "$id"
}

# geometry WINDOW: "X Y WIDTH HEIGHT" on the screen, in the server's pixels.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}

shot() {
  [ -n "${BRN_WINDOW_SHOTS:-}" ] || return 0
  mkdir -p "$BRN_WINDOW_SHOTS"
  sleep 0.5
  import -window root "$BRN_WINDOW_SHOTS/${BRN_SCREEN}x${scale}-$wm-$1.png" 2>/dev/null
}

# on_screen NAME WINDOW: the window and its frame lie within the screen.
on_screen() {
  local name=$1 id=$2 frame x y w h
  sleep 1   # the window manager frames and places it
  frame=$(frame_of "$id")
  read -r x y w h <<<"$(geometry "$frame")"
  echo "$name: window $(geometry "$id" | tr ' ' ,), frame $x,$y,$w,$h on ${screen_w}x${screen_h}"
  if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt "$screen_w" ] || [ $((y + h)) -gt "$screen_h" ]; then
    fail "$name: frame $x,$y ${w}x$h is not within the ${screen_w}x$screen_h screen"
  fi
  shot "$name"
}

# through_menu MENU_KEY DOWNS: a menu item by keyboard, DOWNS items below the menu's first.
through_menu() {
  focus "$main"
  xdotool key "alt+$1"
  sleep 0.5
  for _ in $(seq 1 "$2"); do xdotool key Down; done
  xdotool key Return
}

# close_window WINDOW: Escape, then waits for it to go.
close_window() {
  focus "$1"
  xdotool key Escape
  for _ in $(seq 1 40); do
    xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable" || return 0
    sleep 0.25
  done
  return 1
}

# start_program ARGS...: sets pid.
start_program() {
  rm -rf "$work/config"
  "$work/brandolin3" "$@" >"$work/program.log" 2>&1 &
  pid=$!
}

end_program() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# check NAME TITLE: the window of that title came up and lies within the screen; closed.
check() {
  local id
  if id=$(window_named "$2" "$main"); then
    on_screen "$1" "$id"
    close_window "$id" || fail "$1 did not close"
  else
    fail "no $1 came up"
    shot "missing $1"
  fi
}

photo_series_windows() {
  local id x y w h
  start_program KS3 "$work/PSExample.kS3"
  main=$(window_named "PSExample") || { fail "the main window did not come up"; cat "$work/program.log"; end_program; return; }
  on_screen "main window" "$main"

  # The notes: the "Notes ..." button at the right of the top block (the main window's
  # layout is the same at every size checked: 1180 wide, a top block of fixed height).
  read -r x y w h <<<"$(geometry "$main")"
  xdotool mousemove $((x + 1133 * scale)) $((y + 257 * scale)) click 1
  check "notes" "^Notes$"
  through_menu f 7   # File > Preferences ...
  check "preferences" "^Preferences$"

  # The photo dialog: a double click on the first plot's finest loading in the plot grid.
  read -r x y w h <<<"$(geometry "$main")"
  xdotool mousemove $((x + 587 * scale)) $((y + 372 * scale)) click --repeat 2 --delay 80 1
  if id=$(window_named "^Photo Series - "); then
    on_screen "photo dialog" "$id"
    read -r x y w h <<<"$(geometry "$id")"
    xdotool mousemove $((x + w - 30 * scale)) $((y + h - 20 * scale)) click 1
    sleep 1
    if xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable"; then
      fail "Accept and Close at the photo dialog's bottom right took no click"
      close_window "$id"
    fi
  else
    fail "the photo dialog did not come up"
  fi
  end_program
}

planar_intercept_windows() {
  local id x y w h
  start_program KI3 "$work/PIExample.ki3"
  main=$(window_named "PIExample") || { fail "the main window did not come up"; cat "$work/program.log"; end_program; return; }
  on_screen "main window, planar intercept" "$main"
  through_menu f 6   # File > Import, "import additional records?" answered Yes
  if id=$(window_named "^Brandolin 3$" "$main"); then focus "$id"; xdotool key y; fi
  check "import dialog" "^Import Planar Intercept$"
  end_program
}

# The entrance dialog (a click on the splash); then the type keyword with a file that does
# not exist, which asks for a file name, and a file name: the book choice.
creation_windows() {
  local id splash X Y WIDTH HEIGHT
  rm -f "$work/Data/PS1".*
  start_program
  main=none
  splash=$(window_named "^Brandolin 3$") || { fail "no splash"; end_program; return; }
  eval "$(xdotool getwindowgeometry --shell "$splash")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
  id=$(window_named "^Brandolin 3$" "$splash") || { fail "no entrance dialog"; end_program; return; }
  on_screen "entrance dialog" "$id"
  end_program
  start_program KS3 "$work/Data/PS1.kS3"
  id=$(window_named "^Create New File") || { fail "no new-file dialog"; end_program; return; }
  on_screen "new-file dialog" "$id"
  focus "$id"
  xdotool key ctrl+a
  xdotool type PS1
  xdotool key Return
  id=$(window_named "^Create a New Photo Series Inventory") || { fail "no photo-series creation"; end_program; return; }
  on_screen "photo-series creation" "$id"
  end_program
}

run_cases() {
  photo_series_windows
  planar_intercept_windows
  creation_windows
}

with_and_without_wm run_cases

[ $failures -eq 0 ] || { echo "$failures failure(s) at $BRN_SCREEN x$scale"; exit 1; }
echo "ok: $BRN_SCREEN x$scale"
