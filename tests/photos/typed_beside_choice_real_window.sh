#!/usr/bin/env bash
# A value typed while the photo dialog is shown is the user's, and a choice not accepted
# reaches no copy of its plot: the built program's own window on the photo-series example,
# driven by xdotool, without a window manager and with openbox; the inventory read back
# with sqlite3, the Photo Series Loading report saved as PDF and read back with pdftotext.
#  - Plot 2's dialog shown, nothing chosen; 5.5 typed into plot 2's Average Fuel Bed Depth:
#    Ctrl+S asks nothing and stores 5.5 under "D03/D03/D01/D03*"; the dialog's Cancel then
#    keeps it;
#  - then plot 1's dialog shown, D05 chosen for all values, not accepted; Duplicate Plot; 5.5
#    typed into plot 1's depth; Ctrl+S asks about plot 1 alone, and after No plot 1 holds
#    D02's values beside the typed 5.5 ("D02*") and plot 7 is plot 1 as accepted (D02).
#    The report prints plot 7 as D02 and plot 1 as D02 with its typed depth.
#   typed_beside_choice_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xwininfo sqlite3 pdftotext
in_display "$0" "$program_dir" 300
inventory="$work/case.ks3"

# start: the program on a fresh copy of the photo-series example, case.ks3; sets main, wx, wy.
start() {
  cp "$program_dir/PSExample.kS3" "$work/case.ks3"
  rm -rf "$work/config"
  env LC_ALL=C.UTF-8 "$work/brandolin3" KS3 "$work/case.ks3" >"$work/program.log" 2>&1 &
  pid=$!
  await_case_window case.ks3
}

# Where things stand in the main window (the layouts are fixed): a plot row's Photo button
# and Average Fuel Bed Depth cell (row 1; each row 22 pixels lower), Duplicate Plot; in the
# photo dialog the list's row of D05 and "Select Photos for All Values". The dialog is moved
# to the screen's left edge, off the depth column, as a user would.
photo_x=549 depth_x=1139 row_one_y=373 row_pitch=22
duplicate_button=(1116 778)
d05_row=(184 154) select_all=(102 818)

# click_on X Y: a click at X, Y on the screen.
click_on() {
  xdotool mousemove "$1" "$2" click 1
  sleep 0.5
}

row_y() {
  echo $((wy + row_one_y + ($1 - 1) * row_pitch))
}

# open_dialog ROW: the photo dialog on that plot, moved to the left edge; sets dialog, dx, dy.
open_dialog() {
  click_on $((wx + photo_x)) "$(row_y "$1")"
  dialog=$(window_named "^Photo Series") || { fail "the photo dialog did not open"; return 1; }
  xdotool windowmove "$dialog" 0 "$wy"
  sleep 0.8
  read -r dx dy <<<"$(xwininfo -id "$dialog" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')"
}

choose_d05() {
  click_on $((dx + d05_row[0])) $((dy + d05_row[1]))
  click_on $((dx + select_all[0])) $((dy + select_all[1]))
}

# type_depth ROW TEXT: TEXT typed into that plot's Average Fuel Bed Depth, then Return.
type_depth() {
  click_on $((wx + depth_x)) "$(row_y "$1")"
  xdotool type --delay 40 "$2"
  xdotool key Return
  sleep 0.6
}

photo_dialog_shown() {
  xdotool search --onlyvisible --name "^Photo Series" 2>/dev/null | head -1
}

# question: a message box of the program's that came up within 1.5 s, or nothing.
question() {
  local box
  for _ in $(seq 1 6); do
    box=$(xdotool search --onlyvisible --name "^Brandolin 3$" 2>/dev/null | grep -vx "$main" | head -1)
    [ -n "$box" ] && { echo "$box"; return 0; }
    sleep 0.25
  done
}

# save_with ANSWER WHAT: Ctrl+S; a question that comes is answered with ANSWER (n when
# none is expected, as the fault was found); waits for the file to be written.
save_with() {
  local before box
  before=$(stamp)
  focus "$main"
  xdotool key ctrl+s
  box=$(question)
  if [ -n "$box" ]; then
    [ "$1" = none ] && fail "$2: Ctrl+S asked about the photo dialog"
    focus "$box"
    xdotool key "$([ "$1" = none ] && echo n || echo "$1")"
  elif [ "$1" != none ]; then
    fail "$2: Ctrl+S asked nothing"
  fi
  wait_saved "$before"
}

# expect_plot N WHAT STORED: plot N as the file holds it.
expect_plot() {
  expect "$2" "SELECT TPABrk1, TPABrk4, DuffDepthAvg, FuelBedDepthAvg, PhotoLabel, TPA1PhotoLabel, tpa4photolabel,
    herbphotolabel, Duffavgphotolabel FROM Plot WHERE PlotNumber = $1" "$3"
}

# save_report_pdf PDF: Reports > Photo Series Loading, then Save Report... to PDF from the
# preview; waits for it and closes the preview.
save_report_pdf() {
  local box chooser size=-1 now
  focus "$main"
  xdotool key alt+r
  sleep 0.6
  xdotool key Return   # Photo Series Loading: the first item a photo-series inventory offers
  sleep 2
  # Where no printer is installed the program says so before its preview.
  box=$(xdotool search --onlyvisible --name "^Brandolin 3$" 2>/dev/null | grep -vx "$main" | head -1)
  if [ -n "$box" ]; then
    focus "$box"
    xdotool key Return
    sleep 1.5
  fi
  xdotool key Tab space   # the preview opens with its pages focused; Save Report... is next
  chooser=$(window_named "^Save Report") || { fail "no report preview to save"; return 1; }
  focus "$chooser"
  xdotool type --delay 20 "$1"
  xdotool key Return
  for _ in $(seq 1 60); do
    sleep 0.5
    now=$(stat -c %s "$1" 2>/dev/null || echo -1)
    [ "$now" -gt 0 ] && [ "$now" = "$size" ] && break
    size=$now
  done
  [ -s "$1" ] || { fail "the report was not saved"; return 1; }
  xdotool key Escape   # the preview's Close
  sleep 0.8
}

# expect_report_row PDF N WHAT ROW: plot N's row of the report, blanks squeezed.
expect_report_row() {
  local row
  row=$(pdftotext -layout "$1" - 2>&1 | grep -E "^ +$2 Demo " | tr -s ' ' | sed 's/^ //')
  [ "$row" = "$4" ] && echo "ok: $wm: $3" || fail "$3: plot $2 reads '$row', not '$4'"
}

d02_stored='0.2|1.2|0.8|1.6|D02|D02|D02|D02|D02'
d02_typed='0.2|1.2|0.8|5.5|D02*|D02|D02|D02|D02'
d02_loading='Demo D02 0.20 0.90 1.40 2.50 1.20 0.80 1.50 0.00 3.50 6.00 0.15 0.40 0.55 0.80'

# One run: plot 2 typed beside the dialog with nothing chosen, saved, the dialog cancelled;
# then plot 1 with D05 waiting, duplicated and typed, saved with No, and the report.
run_case() {
  local pdf="$work/report.pdf" plot_two='0.3|2.4|1.5|5.5|D03/D03/D01/D03*|D03|D03|D01|D03'
  rm -f "$pdf"
  start || { stop; return; }
  open_dialog 2 || { stop; return; }
  type_depth 2 5.5
  save_with none "typed, nothing chosen" || { stop; return; }
  expect_plot 2 "the typed 5.5 is saved beside the open dialog" "$plot_two"
  if [ -n "$(photo_dialog_shown)" ]; then
    focus "$dialog"
    xdotool key Escape   # the dialog's Cancel
    sleep 0.8
  fi

  open_dialog 1 || { stop; return; }
  choose_d05
  click_at "${duplicate_button[@]}"
  type_depth 1 5.5
  save_with n "D05 waits, No" || { stop; return; }
  expect_plot 2 "the dialog's Cancel kept the typed 5.5" "$plot_two"
  expect_plot 1 "No puts D02 back beside the typed 5.5" "$d02_typed"
  expect_plot 7 "the duplicate is plot 1 as accepted" "$d02_stored"
  [ -z "$(photo_dialog_shown)" ] || fail "the photo dialog is still shown after No"
  save_report_pdf "$pdf" || { stop; return; }
  expect_report_row "$pdf" 1 "the report prints plot 1 with its typed depth" "1 ${d02_loading/D02/D02*} 5.50"
  expect_report_row "$pdf" 7 "the report prints the duplicate as D02" "7 $d02_loading 1.60"
  stop
}

with_and_without_wm run_case

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
