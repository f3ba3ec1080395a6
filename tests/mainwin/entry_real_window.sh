#!/usr/bin/env bash
# The boxes above the grids in the built program's own window, without a window manager
# and with openbox, driven by xdotool, the X clipboard and primary selection set by xclip,
# the inventory read back with sqlite3 after Ctrl+S:
#  - a paste by the right-button menu's Paste or by the middle button meets the box's rule:
#    acres, transect and percent boxes keep their numbers against -3.5e2, 421e3, 9x9 and -10,
#    and take a paste of digits; a tab or line break pasted into a text box is a blank;
#  - a date typed on a day-first desktop is stored as that day: 05/06/2023 is 5 June under
#    en_GB.UTF-8, 05-06-2023 under nl_NL.UTF-8, 1.7.23 is 1 July under de_DE.UTF-8, and a US
#    desktop (C.UTF-8) keeps month first.
#   entry_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xclip xwininfo sqlite3
in_display "$0" "$program_dir" 900

# start [LOCALE]: the program on a fresh copy of the example, case.ki3; sets main, wx, wy.
start() {
  cp "$work/PIExample.ki3" "$work/case.ki3"
  rm -rf "$work/config"
  env LC_ALL="${1:-C.UTF-8}" "$work/brandolin3" KI3 "$work/case.ki3" >"$work/program.log" 2>&1 &
  pid=$!
  await_case_window
}

# Where the boxes stand in the main window (its layout is fixed).
site=(360 136); date=(188 196); crew=(360 227); acres=(300 285)
transect1=(733 150); transect2=(733 175); percent1=(1069 150); percent2=(1069 175)

# offer SELECTION TEXT: TEXT (with \t and \n) on the clipboard or the primary selection, as
# another program would hold it.
offer() {
  printf '%b' "$2" | xclip -selection "$1"
  sleep 0.2
}

# paste_by menu|middle X Y TEXT: clicks the box at X Y (it takes the focus and selects its
# text), then pastes TEXT by the right-button menu's Paste or by the middle button.
paste_by() {
  click_at "$2" "$3"
  if [ "$1" = menu ]; then
    offer clipboard "$4"
    click_at "$2" "$3" 3
    xdotool key p
  else
    offer primary "$4"   # after the click, which may have made a selection of its own
    click_at "$2" "$3" 2
  fi
  sleep 0.4
}

pastes() {
  start || { stop; return; }
  paste_by menu "${acres[@]}" '-3.5e2'
  paste_by middle "${acres[@]}" '421e3'
  paste_by middle "${transect1[@]}" '9x9'
  paste_by menu "${percent1[@]}" '-10'
  click_at "${percent2[@]}"
  xdotool key ctrl+a BackSpace   # emptied: the pasted text would be all there is
  paste_by middle "${percent2[@]}" '-10'
  paste_by menu "${transect2[@]}" '8'
  paste_by menu "${crew[@]}" 'Ann\nBo'
  click_at "${site[@]}"
  xdotool key ctrl+a BackSpace
  paste_by middle "${site[@]}" 'North\tRidge'
  save && {
    expect "acres after menu and middle pastes" "SELECT Acres FROM InventoryArea" "42"
    expect "transect after a middle paste of 9x9" "SELECT TrnsLen0_25 FROM InventoryArea" "6.0"
    expect "percent after a menu paste of -10" "SELECT SpeciesPercent1 FROM InventoryArea" "60.0"
    expect "emptied percent after a middle paste of -10" "SELECT SpeciesPercent2 FROM InventoryArea" "0.0"
    expect "transect after a menu paste of 8" "SELECT TrnsLen25_1 FROM InventoryArea" "8.0"
    expect "crew with a pasted line break" "SELECT InventoryBy FROM InventoryArea" "Ann Bo"
    expect "site name with a pasted tab" "SELECT LocationName FROM InventoryArea" "North Ridge"
  }
  stop
}

# typed_date LOCALE TEXT STORED
typed_date() {
  start "$1" || { stop; return; }
  click_at "${date[@]}"
  xdotool type --delay 60 "$2"
  xdotool key Tab
  save && expect "$2 typed under $1" "SELECT InventoryDate FROM InventoryArea" "$3"
  stop
}

run_cases() {
  pastes
  typed_date en_GB.UTF-8 05/06/2023 2023-06-05
  typed_date nl_NL.UTF-8 05-06-2023 2023-06-05
  typed_date de_DE.UTF-8 1.7.23 2023-07-01
  typed_date C.UTF-8 05/06/2023 2023-05-06
}

with_and_without_wm run_cases

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
