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
#   pending_choice_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xwininfo sqlite3
in_display "$0" "$program_dir" 600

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

run_cases() {
  calculate_then y "Yes accepts D05" "$d05"
  calculate_then n "No puts D02 back" "$d02"
  calculate_then Escape "Cancel stops the calculation" "$d02"
}

with_and_without_wm run_cases

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
