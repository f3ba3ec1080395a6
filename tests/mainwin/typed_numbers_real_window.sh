#!/usr/bin/env bash
# Numbers and dates as typed, in the built program's own window, without a window manager
# and with openbox, driven by xdotool, the X clipboard and primary selection set by xclip,
# the inventory read back with sqlite3 after Ctrl+S, under German, British and US desktops:
#  - a date an older file holds as month-first text (03/04/1998) is saved as that day on
#    every desktop, and the shipped examples hold yyyy-mm-dd;
#  - a number typed into a box or a grid cell is stored as typed or not at all: on a German
#    desktop the comma is the decimal point where the period is (2,5 duff depth is 2.5, by
#    keys, Ctrl+V, Shift+Insert and the middle button), and a separator refused inside a
#    number, or a digit past a cell's width, keeps the old value (12,5 or 12.5 acres, 7,5 or
#    7.5 ft, 4,5 or 4.5 in a two-character diameter cell);
#  - Delete in an open plot or piece cell removes the character after the cursor;
#  - on French and German desktops, 3,5 typed over 0.15 in an open cell (and 3,5 pasted by
#    the middle button into an emptied one) goes back to 0.15 with Ctrl+Z three times, and
#    Enter keeps it.
#   typed_numbers_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xclip xwininfo sqlite3
in_display "$0" "$program_dir" 1500

# start LOCALE [SQL]: the program under LOCALE on a fresh copy of the example, case.ki3,
# changed by SQL first; sets main, wx, wy.
start() {
  cp "$work/PIExample.ki3" "$work/case.ki3"
  [ -n "${2:-}" ] && sqlite3 "$work/case.ki3" "$2"
  rm -rf "$work/config"
  env LC_ALL="$1" LANG="$1" "$work/brandolin3" KI3 "$work/case.ki3" >"$work/program.log" 2>&1 &
  pid=$!
  await_case_window
}

# Where things stand in the main window (its layout is fixed): boxes, the plot grid's herb
# and first duff-depth columns and its first row.
acres=(300 285); transect1=(733 150); break2=(880 175)
herb_x=742; duff1_x=371; row1_y=386

keys() {
  xdotool key --delay 80 "$@"
  sleep 0.3
}

type_text() {
  xdotool type --delay 80 "$1"
  sleep 0.3
}

# offer SELECTION TEXT: TEXT on the clipboard or the primary selection, as another program
# would hold it.
offer() {
  printf '%s' "$2" | xclip -selection "$1"
  sleep 0.2
}

# middle_paste TEXT: TEXT as the primary selection, pasted by the middle button into plot 1's
# first duff-depth cell.
middle_paste() {
  offer primary "$1"
  xdotool mousemove $((wx + duff1_x)) $((wy + row1_y))
  sleep 0.3
  xdotool mousedown 2
  sleep 0.3
  xdotool mouseup 2
  sleep 0.5
}

# plot_cell LEFTS: plot 1's cell LEFTS cells left of its herb loading, current (not open).
plot_cell() {
  click_at "$herb_x" "$row1_y"
  for _ in $(seq 1 "$1"); do keys Left; done
}

# piece_cell: the first diameter of plot 1's first piece row, current (not open): Ctrl+Tab
# from the plot grid lands on the piece grid's species column.
piece_cell() {
  click_at "$herb_x" "$row1_y"
  keys ctrl+Tab Right
}

# What the example holds where the cases type (read from it, not assumed).
example() {
  sqlite3 "$work/PIExample.ki3" "$1"
}

# The cells the cases use, in plot 1 (the first row) and its first piece row.
DUFF1="SELECT DuffDepth1 FROM Plot WHERE PlotNumber = 1"
DUFF2="SELECT DuffDepth2 FROM Plot WHERE PlotNumber = 1"
SLOPE="SELECT TrnsSlope FROM Plot WHERE PlotNumber = 1"
COUNT="SELECT ParticleCount0_25 FROM Plot WHERE PlotNumber = 1"
DIA1="SELECT Dia1 FROM Material3Plus WHERE ID = (SELECT min(m.ID) FROM Material3Plus m JOIN Plot p ON m.PlotID = p.ID WHERE p.PlotNumber = 1)"
ACRES="SELECT Acres FROM InventoryArea"
TRANSECT="SELECT TrnsLen0_25 FROM InventoryArea"
BREAK2="SELECT Lrgebrk2 FROM InventoryArea"
HERB="SELECT HerbTonsPerAcre FROM Plot WHERE PlotNumber = 1"

# stored_date LOCALE: an older file's 03/04/1998, opened and saved under LOCALE.
stored_date() {
  start "$1" "UPDATE InventoryArea SET InventoryDate = '03/04/1998'" || { stop; return; }
  save && expect "03/04/1998 stored, opened and saved under $1" "SELECT InventoryDate FROM InventoryArea" 1998-03-04
  stop
}

# comma_desktop: de_DE, whose decimal separator is the comma.
comma_desktop() {
  local locale=de_DE.UTF-8
  start "$locale" || { stop; return; }
  click_at "${acres[@]}"; type_text "12,5"; keys Tab
  click_at "${transect1[@]}"; type_text "7,5"; keys Tab
  click_at "${break2[@]}"; type_text "7.5"; keys Tab
  plot_cell 5; type_text "2,5"; keys Return                        # duff depth 1
  offer clipboard "1,5"; plot_cell 4; keys F2 ctrl+v Return         # duff depth 2
  offer clipboard "7,5"; plot_cell 9; keys F2 shift+Insert Return   # slope
  piece_cell; type_text "4,5"; keys Return
  save && {
    expect "12,5 typed in acres under $locale keeps them" "$ACRES" "$(example "$ACRES")"
    expect "7,5 typed in a transect box under $locale keeps it" "$TRANSECT" "$(example "$TRANSECT")"
    expect "7.5 typed in a class break under $locale keeps it" "$BREAK2" "$(example "$BREAK2")"
    expect "2,5 typed in a duff cell under $locale" "$DUFF1" 2.5
    expect "1,5 pasted by Ctrl+V in a duff cell under $locale" "$DUFF2" 1.5
    expect "7,5 pasted by Shift+Insert in the slope under $locale" "$SLOPE" 7.5
    expect "4,5 typed in a two-character diameter under $locale keeps it" "$DIA1" "$(example "$DIA1")"
  }
  stop
  # The middle button into an open, emptied cell.
  start "$locale" || { stop; return; }
  plot_cell 5; keys F2 BackSpace
  middle_paste "0,5"
  keys Return
  save && expect "0,5 pasted by the middle button in a duff cell under $locale" "$DUFF1" 0.5
  stop
}

# point_desktop LOCALE: a desktop whose decimal separator is the period.
point_desktop() {
  local locale=$1
  start "$locale" || { stop; return; }
  click_at "${acres[@]}"; type_text "12.5"; keys Tab
  click_at "${transect1[@]}"; type_text "7.5"; keys Tab
  plot_cell 5; type_text "2.5"; keys Return
  plot_cell 4; type_text "2,5"; keys Return
  plot_cell 3; type_text "9.8"; keys Return                        # a particle count
  piece_cell; type_text "4.5"; keys Return
  save && {
    expect "12.5 typed in acres under $locale keeps them" "$ACRES" "$(example "$ACRES")"
    expect "7.5 typed in a transect box under $locale keeps it" "$TRANSECT" "$(example "$TRANSECT")"
    expect "2.5 typed in a duff cell under $locale" "$DUFF1" 2.5
    expect "2,5 typed in a duff cell under $locale keeps it" "$DUFF2" "$(example "$DUFF2")"
    expect "9.8 typed in a particle count under $locale keeps it" "$COUNT" "$(example "$COUNT")"
    expect "4.5 typed in a two-character diameter under $locale keeps it" "$DIA1" "$(example "$DIA1")"
  }
  stop
}

# delete_key: Delete in open plot and piece cells removes the character after the cursor.
delete_key() {
  start en_US.UTF-8 || { stop; return; }
  plot_cell 9; type_text "123"; keys Home Delete Return            # slope 23
  plot_cell 5; type_text "4.5"; keys Home Delete Delete Return     # duff depth 5
  piece_cell; type_text "12"; keys Home Delete Return              # diameter 2, refused below 4
  piece_cell; type_text "56"; keys Home Delete Return              # diameter 6
  save && {
    expect "Delete in the open slope cell" "$SLOPE" 23.0
    expect "Delete twice in the open duff cell" "$DUFF1" 5.0
    expect "Delete in the open diameter cell" "$DIA1" 6.0
  }
  stop
}

# undo_after_comma LOCALE: a desktop whose decimal separator is the comma; the herb cell of
# plot 1 holds 0.15.
undo_after_comma() {
  local locale=$1
  start "$locale" "UPDATE Plot SET HerbTonsPerAcre = 0.15 WHERE PlotNumber = 1" || { stop; return; }
  plot_cell 0; keys F2; type_text "3,5"; keys ctrl+z ctrl+z ctrl+z Return
  plot_cell 5; keys F2 BackSpace                                  # duff depth 1, emptied
  middle_paste "3,5"
  keys ctrl+z ctrl+z ctrl+z Return
  save && {
    expect "3,5 typed over 0.15 in the herb cell, then three undos, under $locale" "$HERB" 0.15
    expect "3,5 pasted by the middle button in a duff cell, then three undos, under $locale" "$DUFF1" \
      "$(example "$DUFF1")"
  }
  stop
}

run_cases() {
  for locale in de_DE.UTF-8 en_GB.UTF-8 en_US.UTF-8; do
    stored_date "$locale"
  done
  comma_desktop
  point_desktop en_GB.UTF-8
  point_desktop en_US.UTF-8
  delete_key
  undo_after_comma fr_FR.UTF-8
  undo_after_comma de_DE.UTF-8
}

for example_file in PIExample.ki3 PSExample.kS3; do
  got=$(sqlite3 "$program_dir/$example_file" "SELECT InventoryDate FROM InventoryArea" 2>&1)
  [[ $got =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] && echo "ok: $example_file holds its date as $got" \
    || fail "$example_file holds its date as '$got'"
done

with_and_without_wm run_cases

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
