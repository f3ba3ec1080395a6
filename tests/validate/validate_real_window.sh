#!/usr/bin/env bash
# What Validate lists in the built program's own window, without a window manager and with
# openbox, driven by xdotool, the error list read through the clipboard (xclip), the
# inventory read back with sqlite3 after Ctrl+S:
#  - an older inventory (structure 3.3) that another tool left with "steep" as plot 2's
#    slope and "forty" as its acres, opened from the command line: it converts, Validate
#    lists the slope and not the acres (a text nothing computes with, printed as it stands),
#    Calculate (F5) lists the slope again and writes nothing, and Ctrl+S keeps both texts in
#    the file;
#  - Add 3.1"+ Row on plot 5 of the example, 12 and 20 typed as the new row's first diameter
#    and length without a species: Validate lists the row, and Calculate writes nothing.
#   validate_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xclip xwininfo sqlite3
in_display "$0" "$program_dir" 900

# start: the program on case.ki3 as it stands; sets main, wx, wy.
start() {
  rm -rf "$work/config"
  env LC_ALL=C.UTF-8 "$work/brandolin3" KI3 "$work/case.ki3" >"$work/program.log" 2>&1 &
  pid=$!
  await_case_window
}

# Where things stand in the main window (its layout is fixed): the plot grid's row numbers
# and herb column, its first row and a row's height; Add 3.1"+ Row under the grids.
row_number_x=23; herb_x=742; row1_y=386; row_h=22; add_piece_row=(978 778)

keys() {
  xdotool key --delay 80 "$@"
  sleep 0.3
}

# error_list WHAT: the error window, once it is up, copied whole by Ctrl+A and Ctrl+C from
# its list (one message a line) into $work/errors, then closed; a failure when it does not
# come up.
error_list() {
  local window
  : >"$work/errors"
  window=$(window_named "^Error in Data Entry$") || { fail "$1: no error window came up"; return 1; }
  focus "$window"
  window_origin "$window"
  xdotool mousemove $((wx + 60)) $((wy + 40)) click 1
  sleep 0.3
  printf '' | xclip -selection clipboard
  keys ctrl+a ctrl+c
  xclip -o -selection clipboard >"$work/errors" 2>/dev/null
  keys Escape
  for _ in $(seq 1 40); do
    xdotool search --onlyvisible --name "^Error in Data Entry$" >/dev/null 2>&1 || break
    sleep 0.25
  done
  window_origin "$main"
  focus "$main"
}

# listed WHAT LINE: the last error list holds LINE as a line of its own.
listed() {
  grep -qxF -- "$2" "$work/errors" && echo "ok: $wm: $1" \
    || { fail "$1: not listed: $2"; sed 's/^/  listed: /' "$work/errors"; }
}

# not_listed WHAT TEXT: no line of the last error list holds TEXT.
not_listed() {
  grep -qF -- "$2" "$work/errors" && { fail "$1: listed: $2"; sed 's/^/  listed: /' "$work/errors"; } \
    || echo "ok: $wm: $1"
}

# validate: Data > Validate Data.
validate() {
  focus "$main"
  keys alt+d Return
}

# calculation_refused WHAT: F5 brings the error list up again and writes nothing: the
# calculation saves the inventory before it runs, so the file stays as it was.
calculation_refused() {
  local before
  before=$(stamp)
  focus "$main"
  keys F5
  error_list "$1, F5" || return 1
  sleep 2
  [ "$(stat -c %Y.%s "$(inventory_file)")" = "$before" ] && echo "ok: $wm: $1: F5 wrote nothing" \
    || fail "$1: F5 saved the inventory, so it went on to calculate"
}

# older_with_texts: the example as an older release's file that another tool edited.
older_with_texts() {
  local results
  cp "$work/PIExample.ki3" "$work/case.ki3"
  sqlite3 "$work/case.ki3" "UPDATE DBinformation SET TableStructureVersion = 3.3;
    UPDATE Plot SET TrnsSlope = 'steep' WHERE PlotNumber = 2; UPDATE InventoryArea SET Acres = 'forty'"
  results=$(sqlite3 "$work/case.ki3" "SELECT group_concat(TotTPAPlot, ' ') FROM Plot")
  start || { stop; return; }
  validate
  error_list "older file, Validate" && {
    listed "older file, Validate: the slope" 'Plot 2: Slope holds "steep", which is not a number.'
    not_listed "older file, Validate: not the acres" 'Acres'
  }
  calculation_refused "older file" && {
    listed "older file, F5: the slope" 'Plot 2: Slope holds "steep", which is not a number.'
    not_listed "older file, F5: not the acres" 'Acres'
  }
  save && {
    expect "older file, saved: plot 2's slope kept" \
      "SELECT typeof(TrnsSlope) || ' ' || TrnsSlope FROM Plot WHERE PlotNumber = 2" "text steep"
    expect "older file, saved: the acres kept" "SELECT typeof(Acres) || ' ' || Acres FROM InventoryArea" "text forty"
    expect "older file, saved: converted" "SELECT TableStructureVersion FROM DBinformation" 3.4
    expect "older file, saved: no plot results computed" "SELECT group_concat(TotTPAPlot, ' ') FROM Plot" "$results"
  }
  stop
}

# piece_without_species: Add 3.1"+ Row on plot 5, then 12 and 20 typed into the new row.
piece_without_species() {
  local loading
  cp "$work/PIExample.ki3" "$work/case.ki3"
  loading=$(sqlite3 "$work/case.ki3" "SELECT TotTPA3Plus FROM Plot WHERE PlotNumber = 5")
  start || { stop; return; }
  click_at "$row_number_x" $((row1_y + 4 * row_h))
  click_at "${add_piece_row[@]}"
  # Ctrl+Tab from the plot grid lands on the piece grid's species column; the new row is
  # the plot's second. An edit in a row without a species sends the cursor back to its
  # species column ("Please enter a species first"): the length is two cells right of it.
  click_at "$herb_x" $((row1_y + 4 * row_h))
  keys ctrl+Tab Down Right
  xdotool type --delay 80 12
  keys Return Right Right
  xdotool type --delay 80 20
  keys Return
  validate
  error_list "piece without species, Validate" \
    && listed "piece without species, Validate" 'Plot: 5, 3.1" + Material for Species:  - Missing Species for Diameter 1'
  calculation_refused "piece without species" \
    && listed "piece without species, F5" 'Plot: 5, 3.1" + Material for Species:  - Missing Species for Diameter 1'
  save && {
    expect "piece without species, saved: the row typed" \
      "SELECT count(*) FROM Material3Plus m JOIN Plot p ON m.PlotID = p.ID WHERE p.PlotNumber = 5 AND m.Dia1 = 12 AND m.Len1 = 20 AND coalesce(m.species, '') = ''" 1
    expect "piece without species, saved: plot 5's 3.1\"+ loading not computed" \
      "SELECT TotTPA3Plus FROM Plot WHERE PlotNumber = 5" "$loading"
  }
  stop
}

run_cases() {
  older_with_texts
  piece_without_species
}

with_and_without_wm run_cases

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
