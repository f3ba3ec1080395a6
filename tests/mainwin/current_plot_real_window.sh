#!/usr/bin/env bash
# The plot a command changes is the plot the user sees, in the built program's own window,
# without a window manager and with openbox, driven by xdotool, the inventory read back
# with sqlite3 after Ctrl+S. On the example, plot 4's herb loading is typed (0.07, Enter,
# Escape), then a calculation runs (F5, the Results tab); afterwards:
#  - Delete Plot, Yes deletes plot 4 and its pieces, or the plot whose row was clicked since
#    (plot 1's row, highlighted before the calculation moved nothing);
#  - Duplicate Plot copies plot 4; Add 3.1"+ Row adds a piece row to plot 4.
#   current_plot_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xclip xwininfo sqlite3
in_display "$0" "$program_dir" 900

# start: the program on a fresh copy of the example, case.ki3; sets main, wx, wy.
start() {
  cp "$work/PIExample.ki3" "$work/case.ki3"
  rm -rf "$work/config"
  env LC_ALL=C.UTF-8 "$work/brandolin3" KI3 "$work/case.ki3" >"$work/program.log" 2>&1 &
  pid=$!
  await_case_window
}

# Where things stand in the main window (its layout is fixed): the plot grid's herb column
# and its first row, a row's height; the buttons under the grids; the Results tab.
herb_x=742; row1_y=386; row_h=22; row_number_x=23
delete_plot=(680 778); duplicate_plot=(862 778); add_piece_row=(978 778)
results_tab=(161 74); data_tab=(44 74)

# plot_row N: the row number of the Nth plot row.
plot_row() {
  click_at "$row_number_x" $((row1_y + ($1 - 1) * row_h))
}

# edit_plot_four: plot 4's herb loading typed as 0.07, Enter, Escape.
edit_plot_four() {
  click_at "$herb_x" $((row1_y + 3 * row_h))
  xdotool type --delay 60 0.07
  xdotool key Return
  sleep 0.3
  xdotool key Escape
  sleep 0.3
}

# calculate F5|results: a calculation by F5 or by the Results tab (and back); each saves
# the inventory first.
calculate() {
  local before id
  before=$(stamp)
  focus "$main"
  case $1 in
    F5) xdotool key F5 ;;
    results) click_at "${results_tab[@]}" ;;
  esac
  wait_saved "$before" || return 1
  expect "plot 4's herb typed, saved by the calculation ($1)" "SELECT HerbTonsPerAcre FROM Plot WHERE PlotNumber = 4" 0.07
  sleep 1
  case $1 in
    results) click_at "${data_tab[@]}" ;;
  esac
  focus "$main"
}

# answer_yes: Yes to the question that came up.
answer_yes() {
  local id
  id=$(window_named "^Brandolin 3$" "$main") || { fail "Delete Plot asked nothing"; return 1; }
  focus "$id"
  xdotool key y
  sleep 0.5
}

# delete_after HOW [ROW]: after a calculation by HOW (and a click on ROW's row number),
# Delete Plot, Yes: the plot deleted is plot ROW (4 when no row was clicked).
delete_after() {
  local plot=${2:-4}
  start || { stop; return; }
  edit_plot_four
  calculate "$1" || { stop; return; }
  [ -n "${2:-}" ] && plot_row "$2"
  click_at "${delete_plot[@]}"
  answer_yes
  save && {
    expect "after $1, Delete Plot: plots left" "SELECT group_concat(n) FROM (SELECT CAST(PlotNumber AS INTEGER) AS n FROM Plot ORDER BY n)" \
      "$(seq 1 5 | grep -vx "$plot" | paste -sd,)"
    expect "after $1, Delete Plot: pieces of the deleted plot" "SELECT count(*) FROM Material3Plus WHERE PlotID = $plot" 0
  }
  stop
}

duplicate_after() {
  start || { stop; return; }
  edit_plot_four
  calculate "$1" || { stop; return; }
  click_at "${duplicate_plot[@]}"
  save && expect "after $1, Duplicate Plot: the copy's herb and slope" \
    "SELECT HerbTonsPerAcre || ' ' || TrnsSlope FROM Plot WHERE PlotNumber = 6" "0.07 35.0"
  stop
}

add_piece_after() {
  start || { stop; return; }
  edit_plot_four
  calculate "$1" || { stop; return; }
  click_at "${add_piece_row[@]}"
  save && expect "after $1, Add 3.1\"+ Row: piece rows of plot 4" "SELECT count(*) FROM Material3Plus WHERE PlotID = 4" 4
  stop
}

run_cases() {
  delete_after F5
  delete_after F5 1
  delete_after results
  duplicate_after F5
  add_piece_after results
}

with_and_without_wm run_cases

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
