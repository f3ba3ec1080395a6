#!/usr/bin/env bash
# Values another tool stored are read as the window shows them, in the built program's own
# window without a window manager, driven by xdotool, the inventory read back with sqlite3
# and the loading report with pdftotext:
#  - the example with its species 1 percent stored as a no-break space and 60: Calculate (F5)
#    computes with 60 and its save keeps the stored value; 60 typed over it computes the same
#    loadings;
#  - the example as another tool may write it, its piece table giving PlotID no type and
#    plot 2's pieces stored under the text '2': F5 computes plot 2's 3.1"+ loading and the
#    area's total as for the example, Reports > Planar Intercept Output prints them, and
#    plot 2's piece grid shows its pieces: a diameter typed there reaches their row.
#   numbers_read_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xwininfo sqlite3 pdftotext
in_display "$0" "$program_dir" 600

# start: the program on case.ki3 as it stands; sets main, wx, wy.
start() {
  rm -rf "$work/config"
  env LC_ALL=C.UTF-8 "$work/brandolin3" KI3 "$work/case.ki3" >"$work/program.log" 2>&1 &
  pid=$!
  await_case_window
}

# Where things stand in the main window (its layout is fixed): species 1's percent box; the
# plot grid's herb column, its first row and a row's height.
percent1=(1069 150); herb_x=742; row1_y=386; row_h=22

# The loadings compared: the area's finest and 1.1 to 3" classes, its total, plot 2's 3.1"+.
results="SELECT printf('%.4f %.4f %.4f %.4f', a.TPABrk1, a.TPABrk3, a.tpatotal, p.TotTPA3Plus)
         FROM InventoryArea a, Plot p WHERE p.PlotNumber = 2"

# calculate_and_save WHAT: F5, which saves the inventory and calculates; then Ctrl+S, which
# saves the results. A failure when F5 saves nothing (the validation listed errors).
calculate_and_save() {
  local before
  before=$(stamp)
  focus "$main"
  xdotool key F5
  wait_saved "$before" || { fail "$1: F5 did not calculate"; return 1; }
  save
}

# save_report_pdf PDF WHAT: from the report's preview, Save Report... to PDF; waits for it.
save_report_pdf() {
  local box chooser size=-1 now
  # Where no printer is installed the program says so before its preview.
  sleep 1.5
  box=$(xdotool search --onlyvisible --name "^Brandolin 3$" 2>/dev/null | grep -vx "$main" | head -1)
  if [ -n "$box" ]; then
    focus "$box"
    xdotool key Return
    sleep 1.5
  fi
  xdotool key Tab space   # the preview opens with its pages focused; Save Report... is next
  chooser=$(window_named "^Save Report") || { fail "$2: no report preview to save"; return 1; }
  focus "$chooser"
  xdotool type --delay 20 "$1"
  xdotool key Return
  for _ in $(seq 1 60); do
    sleep 0.5
    now=$(stat -c %s "$1" 2>/dev/null || echo -1)
    [ "$now" -gt 0 ] && [ "$now" = "$size" ] && break
    size=$now
  done
  [ -s "$1" ] || { fail "$2: the report was not saved"; return 1; }
  xdotool key Escape   # the preview's Close
  sleep 0.8
}

# spaced_percent: the percent stored as a no-break space and 60, calculated; then 60 typed.
spaced_percent() {
  cp "$work/PIExample.ki3" "$work/case.ki3"
  sqlite3 "$work/case.ki3" "UPDATE InventoryArea SET SpeciesPercent1 = char(160) || '60'"
  start || { stop; return; }
  calculate_and_save "spaced percent" && {
    expect "spaced percent: the save keeps it" "SELECT hex(SpeciesPercent1) FROM InventoryArea" C2A03630
    spaced=$(sqlite3 "$work/case.ki3" "$results")
  }
  click_at "${percent1[@]}"
  xdotool key End shift+Home
  xdotool type --delay 80 60
  xdotool key Tab
  sleep 0.3
  calculate_and_save "60 typed" && {
    expect "60 typed: stored" "SELECT SpeciesPercent1 FROM InventoryArea" 60.0
    typed=$(sqlite3 "$work/case.ki3" "$results")
    [ "${spaced:-}" = "$typed" ] && echo "ok: $wm: the spaced percent computed as 60: $typed" \
      || fail "the spaced percent computed '${spaced:-}', 60 typed '$typed'"
  }
  stop
}

# text_plot_ids: the example's piece table without a type for PlotID, plot 2's under '2'.
text_plot_ids() {
  local table view pdf="$work/output.pdf" text row
  cp "$work/PIExample.ki3" "$work/case.ki3"
  table=$(sqlite3 "$work/case.ki3" "SELECT sql FROM sqlite_master WHERE name = 'Material3Plus'" | sed 's/PlotID INTEGER/PlotID/')
  view=$(sqlite3 "$work/case.ki3" "SELECT sql FROM sqlite_master WHERE name = 'QryMaterialsOutput'")
  sqlite3 "$work/case.ki3" "DROP VIEW QryMaterialsOutput; ALTER TABLE Material3Plus RENAME TO typed; $table;
    INSERT INTO Material3Plus SELECT * FROM typed; DROP TABLE typed;
    CREATE INDEX Material3PlusByPlot ON Material3Plus (PlotID); $view;
    UPDATE Material3Plus SET PlotID = '2' WHERE PlotID = 2"
  expect "text plot IDs: plot 2's pieces stored under a text" \
    "SELECT group_concat(typeof(PlotID)) FROM Material3Plus WHERE PlotID = '2'" "text,text"
  start || { stop; return; }
  calculate_and_save "text plot IDs" && {
    got=$(sqlite3 "$work/case.ki3" "$results")
    [ "$got" = "${typed:-}" ] && echo "ok: $wm: text plot IDs computed as the example: $got" \
      || fail "text plot IDs computed '$got', the example '${typed:-}'"
  }
  # Reports is Alt+R; its second item is the loading report.
  rm -f "$pdf"
  focus "$main"
  xdotool key alt+r
  sleep 0.5
  xdotool key Down Return
  if save_report_pdf "$pdf" "Planar Intercept Output"; then
    text=$(pdftotext -layout "$pdf" - 2>&1)
    row=$(grep -E '^ *2 ' <<<"$text" | head -1 | tr -s ' ' | sed 's/^ //')
    echo "$row" >"$work/plot2.txt"
    loading=$(sqlite3 "$work/case.ki3" "SELECT printf('%.2f', TotTPA3Plus) FROM Plot WHERE PlotNumber = 2")
    grep -qw -- "$loading" <<<"$row" && [ "$loading" != 0.00 ] \
      && echo "ok: $wm: the report's plot 2 row holds its 3.1\"+ loading $loading: $row" \
      || fail "the report's plot 2 row '$row' lacks its 3.1\"+ loading $loading"
  fi
  # Plot 2's first piece row: Ctrl+Tab from the plot grid lands on its species column, the
  # first diameter is right of it.
  click_at "$herb_x" $((row1_y + row_h))
  xdotool key --delay 80 ctrl+Tab Right
  xdotool type --delay 80 13
  xdotool key Return
  sleep 0.3
  save && expect "plot 2's grid: the diameter typed reaches the row stored under '2'" \
    "SELECT Dia1 FROM Material3Plus WHERE PlotID = '2' ORDER BY ID LIMIT 1" 13.0
  stop
}

wm=none
spaced_percent
text_plot_ids

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
