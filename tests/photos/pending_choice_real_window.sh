#!/usr/bin/env bash
# A photo choice reaches the file only once the user accepts it, in the built program's own
# window, without a window manager and with openbox, driven by xdotool, the inventory read
# back with sqlite3. On the photo-series example, plot 1's Photo button opens the photo
# dialog; D05 is chosen instead of D02 and "Select Photos for All Values" pressed, not
# accepted. The toolbar Calculate then asks whether to accept the choice first:
#  - Yes: the dialog closes as by its Accept; the file holds D05's values under D05's labels;
#  - No: the dialog closes as by its Cancel; the file holds D02's values and labels;
#  - Cancel: nothing is saved or calculated and the dialog stays, so its Cancel is pressed.
# Then File > Exit, No to "Save Changes?".
# The same choice made after a calculation, then Reports > Photo Series Loading: the same
# question first; the report, saved as PDF and read back with pdftotext, shows plot 1 with
# the statistics of the values it shows (D05 after Yes, D02 after No); Cancel shows none.
#   pending_choice_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xwininfo sqlite3 pdftotext
in_display "$0" "$program_dir" 1100

# start: the program on a fresh copy of the photo-series example, case.ks3; sets main, wx, wy.
start() {
  cp "$program_dir/PSExample.kS3" "$work/case.ks3"
  rm -rf "$work/config"
  env LC_ALL=C.UTF-8 "$work/brandolin3" KS3 "$work/case.ks3" >"$work/program.log" 2>&1 &
  pid=$!
  await_case_window case.ks3
}

# Where things stand (the layouts are fixed): in the main window plot 1's Photo button and
# the toolbar's Calculate; in the photo dialog the list's row of D05 and "Select Photos for
# All Values". The dialog is moved off the toolbar, as a user would.
photo_button=(549 373); calculate_button=(251 39)
d05_row=(184 154); select_all=(102 818)
dialog_x=290

click_at() {
  xdotool mousemove $((wx + $1)) $((wy + $2)) click 1
  sleep 0.5
}

photo_dialog_shown() {
  xdotool search --onlyvisible --name "^Photo Series" 2>/dev/null | head -1
}

# choose_d05: the dialog on plot 1, moved right of the toolbar's Calculate, D05 chosen for
# all values; sets dialog.
choose_d05() {
  local mx=$wx my=$wy
  click_at "${photo_button[@]}"
  dialog=$(window_named "^Photo Series") || { fail "the photo dialog did not open"; return 1; }
  window_origin "$dialog"
  xdotool windowmove "$dialog" $((mx + dialog_x)) "$wy"
  sleep 0.8
  window_origin "$dialog"
  click_at "${d05_row[@]}"
  click_at "${select_all[@]}"
  wx=$mx wy=$my
}

# answer KEY WHAT: KEY (y, n, Escape) to the question that came up.
answer() {
  local id
  id=$(window_named "^Brandolin 3$" "$main") || { fail "$2 asked nothing"; return 1; }
  focus "$id"
  xdotool key "$1"
  sleep 1
}

# wait_saved BEFORE: waits until case.ks3 is no longer as BEFORE (its modification time and size).
wait_saved() {
  for _ in $(seq 1 80); do
    [ "$(stat -c %Y.%s "$work/case.ks3")" != "$1" ] && { sleep 1; return 0; }
    sleep 0.25
  done
  fail "$2: the inventory was not written"
  return 1
}

# exit_without_saving: File > Exit (its last entry), No to "Save Changes?"; waits for the end.
exit_without_saving() {
  focus "$main"
  xdotool key alt+f
  sleep 0.6
  xdotool key Up Return
  sleep 0.8
  answer n "Exit" || return 1
  for _ in $(seq 1 40); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.25
  done
  fail "the program did not end after Exit"
  return 1
}

expect_plot_one() {
  local got
  got=$(sqlite3 "$work/case.ks3" "SELECT TPABrk1, TPABrk4, DuffDepthAvg, PhotoLabel, TPA1PhotoLabel, tpa4photolabel,
    herbphotolabel, Duffavgphotolabel FROM Plot WHERE PlotNumber = 1")
  [ "$got" = "$2" ] && echo "ok: $wm: $1" || fail "$1: plot 1 stored as '$got', not '$2'"
}

d02='0.2|1.2|0.8|D02|D02|D02|D02|D02'
d05='0.4|1.8|1.2|D05|D05|D05|D05|D05'

# calculate_then KEY NAME STORED: the choice of D05 pending, the toolbar Calculate, KEY to
# the question; plot 1 as STORED in the file after Exit without saving.
calculate_then() {
  local before
  start || { stop; return; }
  choose_d05 || { stop; return; }
  sleep 1.1   # a later modification time
  before=$(stat -c %Y.%s "$work/case.ks3")
  click_at "${calculate_button[@]}"
  # Without the question the steps go on as the fault was found, to show what is stored.
  answer "$1" "Calculate with a photo choice pending"
  if [ "$1" = Escape ]; then
    [ -n "$(photo_dialog_shown)" ] || fail "$2: the photo dialog closed"
    [ "$(stat -c %Y.%s "$work/case.ks3")" = "$before" ] || fail "$2: Calculate saved the inventory"
  else
    wait_saved "$before" "$2" || { stop; return; }
    [ -z "$(photo_dialog_shown)" ] || fail "$2: the photo dialog is still shown"
  fi
  if [ -n "$(photo_dialog_shown)" ]; then
    focus "$dialog"
    xdotool key Escape   # the dialog's Cancel
    sleep 0.8
    [ -z "$(photo_dialog_shown)" ] || fail "$2: the photo dialog's Cancel did not close it"
  fi
  exit_without_saving || { stop; return; }
  expect_plot_one "$2, Exit without saving" "$3"
  if [ "$1" = Escape ]; then
    cmp -s "$program_dir/PSExample.kS3" "$work/case.ks3" && echo "ok: $wm: $2: the file as it was" \
      || fail "$2: the file changed"
  fi
  stop
}

# Plot 1's row and the first class's mean in the report, with D05 and with D02.
d05_report_row='1 Demo D05 0.40 1.60 2.60 4.60 1.80 1.30 2.20 0.00 5.30 9.90 0.00 0.30 0.30 1.20 3.10'
d02_report_row='1 Demo D02 0.20 0.90 1.40 2.50 1.20 0.80 1.50 0.00 3.50 6.00 0.15 0.40 0.55 0.80 1.60'

# other_window: a visible window of the program's other than the main window and the photo
# dialog that shows within 5 s (a message or the report's preview), or nothing.
other_window() {
  local id
  for _ in $(seq 1 20); do
    id=$(xdotool search --onlyvisible --class brandolin3 2>/dev/null | grep -vx -e "$main" -e "${dialog:-none}" | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.25
  done
}

# save_report_pdf PDF NAME: from the report's preview, Save Report... to PDF; waits for it.
save_report_pdf() {
  local box chooser size=-1 now
  # Where no printer is installed the program says so before its preview.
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

# report_then KEY NAME ROW MEAN: the example calculated, D05 chosen for plot 1 and not
# accepted, Reports > Photo Series Loading, KEY to the question. The report holds plot 1 as
# ROW and MEAN as the mean of the finest class, with no other plot's row changed; after
# Exit without saving the file holds D05 (Yes), or is as calculated (No, Cancel).
report_then() {
  local before pdf="$work/report.pdf" text row mean
  start || { stop; return; }
  rm -f "$pdf"
  before=$(stat -c %Y.%s "$work/case.ks3")
  click_at "${calculate_button[@]}"
  wait_saved "$before" "$2: Calculate" || { stop; return; }
  cp "$work/case.ks3" "$work/calculated.ks3"
  choose_d05 || { stop; return; }
  focus "$main"
  xdotool key alt+r
  sleep 0.6
  xdotool key Return   # Photo Series Loading: the first item a photo-series inventory offers
  answer "$1" "Photo Series Loading with a photo choice pending" || { stop; return; }
  if [ "$1" = Escape ]; then
    [ -z "$(other_window)" ] || fail "$2: a report or message came after Cancel"
    [ -n "$(photo_dialog_shown)" ] || fail "$2: the photo dialog closed"
    focus "$dialog"
    xdotool key Escape   # the dialog's Cancel
    sleep 0.8
  else
    save_report_pdf "$pdf" "$2" || { stop; return; }
    [ -z "$(photo_dialog_shown)" ] || fail "$2: the photo dialog is still shown"
    text=$(pdftotext -layout "$pdf" - 2>&1)
    row=$(grep -E '^ +1 Demo ' <<<"$text" | tr -s ' ' | sed 's/^ //')
    mean=$(grep -E '^ +Mean:' <<<"$text" | awk '{print $2}')
    [ "$row" = "$3" ] && echo "ok: $wm: $2: plot 1 reads $row" || fail "$2: plot 1 reads '$row', not '$3'"
    [ "$mean" = "$4" ] && echo "ok: $wm: $2: the mean is $mean" || fail "$2: the mean reads '$mean', not '$4'"
  fi
  exit_without_saving || { stop; return; }
  if [ "$1" = y ]; then
    expect_plot_one "$2, Exit without saving" "$d05"
  else
    cmp -s "$work/calculated.ks3" "$work/case.ks3" && echo "ok: $wm: $2: the file as calculated" \
      || fail "$2: the file changed"
  fi
  stop
}

run_cases() {
  calculate_then y "Yes accepts D05" "$d05"
  calculate_then n "No puts D02 back" "$d02"
  calculate_then Escape "Cancel stops the calculation" "$d02"
  report_then y "Report, Yes accepts D05" "$d05_report_row" 0.35
  report_then n "Report, No puts D02 back" "$d02_report_row" 0.32
  report_then Escape "Report, Cancel shows none"
}

with_and_without_wm run_cases

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
