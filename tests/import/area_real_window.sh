#!/usr/bin/env bash
# An import changes the inventory only as far as the user agreed, in the built program's
# window, without a window manager and with openbox, driven by xdotool, the inventory read
# back with sqlite3 after Calculate (F5) and Ctrl+S each time. On the example, whose pieces
# carry log lengths, File > Import of a Standard file whose pieces carry none (header
# "KVL,STD,03.01,0"), answered No at "Records checked and ready for import", and then of a
# file that fails its check, answered No at "view these errors?", leave the log-lengths
# choice, the area, the plots and their pieces per acre as they were. Yes, and No at the
# question that lists the area's values the file would replace, adds the file's plot and
# keeps the rest; Yes and Yes gives the inventory the file's area and log-lengths choice.
#   area_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xwininfo sqlite3
in_display "$0" "$program_dir" 900

header="KVL,STD,03.01,0"
file_area="1,South Fork,Other District,06/05/2026,JB,3,50,20,6,6,12,50,PSME,60,10,PIPO,40,12,,0,0"
failing_area="1,South Fork,Other District,06/05/2026,JB,9,50,20,6,6,12,50,PSME,60,10,PIPO,40,12,,0,0"
file_plot="2,21,10,1,2,3,0.5,0.7,5,3,2,0.3,0.4"

example_area="Juniper Flat, Unit 7|Example Ranger District|2023-06-14|Natural|42|30"
file_area_stored="South Fork|Other District|2026-06-05|Aged slash|20|40"

# What the saved inventory holds: the log-lengths flag; site, organization, date, age
# class, acres and species 2 percent; the plots; the pieces per acre by plot and of the area.
q_flag="SELECT Use3PlusLens FROM InventoryArea"
q_area="SELECT LocationName || '|' || Organization || '|' || InventoryDate || '|' || AgeClasstext || '|' || Acres
        || '|' || printf('%g', SpeciesPercent2) FROM InventoryArea"
q_plots="SELECT count(*) FROM Plot"
q_pieces="SELECT group_concat(n || ':' || printf('%.2f', Totpc), ' ') || ' area:'
          || (SELECT printf('%.2f', Totpc) FROM InventoryArea) FROM
          (SELECT CAST(PlotNumber AS INTEGER) AS n, Totpc FROM Plot ORDER BY PlotNumber)"

# start: the program on a fresh copy of the example, case.ki3, telling what its message
# boxes say; sets main, wx, wy.
start() {
  cp "$work/PIExample.ki3" "$work/case.ki3"
  rm -rf "$work/config"
  said=0
  env LC_ALL=C.UTF-8 BRN_PRINT_MESSAGES=1 "$work/brandolin3" KI3 "$work/case.ki3" >"$work/program.log" 2>&1 &
  pid=$!
  await_case_window
}

# put_file LINE...: the one Standard file of the program's Import folder.
put_file() {
  rm -rf "$work/Import"
  mkdir "$work/Import"
  printf '%s\r\n' "$@" >"$work/Import/field.txt"
}

# answer WHAT TEXT KEY: the run's next message box begins with TEXT and is answered with KEY.
answer() {
  local text
  said=$((said + 1))
  text=$(message_in "$work/program.log" "$said" "$main" "$3")
  case "$text" in
    "message: $2"*) return 0 ;;
    *) fail "$1: the message was '$text'"; return 1 ;;
  esac
}

# import_file: File > Import (the seventh entry), Yes to adding to the plots there, the
# file chosen in the dialog's list, Import.
import_file() {
  local dialog
  focus "$main"
  xdotool key alt+f
  sleep 0.5
  xdotool key Down Down Down Down Down Down Return
  sleep 0.8
  answer "the question about the plots there" "You already have plots in this Analysis Area." y || return 1
  dialog=$(window_named "^Import Planar Intercept") || { fail "the import dialog did not open"; return 1; }
  focus "$dialog"
  xdotool key Tab Tab Down   # the file list, its first file
  sleep 0.3
  xdotool key Tab space      # Import
  sleep 1
}

# calculate_and_save: F5, then Ctrl+S; a failure when Calculate shows anything. Without a
# window manager the import dialog takes the keyboard focus with it as it closes: the main
# window gets it back after that.
calculate_and_save() {
  for _ in $(seq 1 40); do
    xdotool search --onlyvisible --name "^Import Planar Intercept" >/dev/null 2>&1 || break
    sleep 0.25
  done
  sleep 1
  focus "$main"
  xdotool key F5
  sleep 3
  [ "$(grep -c '^message: ' "$work/program.log")" -eq "$said" ] \
    || { fail "Calculate said: $(grep '^message: ' "$work/program.log" | tail -1)"; return 1; }
  [ -z "$(xdotool search --onlyvisible --name "^Error in Data Entry" 2>/dev/null)" ] \
    || { fail "Calculate listed errors"; return 1; }
  save
}

# as_before WHAT PLOTS PIECES: the example's flag and area, PLOTS plots, PIECES per acre.
as_before() {
  expect "$1: log lengths" "$q_flag" "1"
  expect "$1: the area" "$q_area" "$example_area"
  expect "$1: the plots" "$q_plots" "$2"
  expect "$1: pieces per acre" "$q_pieces" "$3"
}

imports() {
  local before
  start || { stop; return; }
  calculate_and_save || { stop; return; }
  before="1:312.01 2:368.30 3:124.41 4:457.17 5:57.02 area:263.78"
  expect "the example: pieces per acre" "$q_pieces" "$before"

  put_file "$header" "$file_area" "$file_plot"
  import_file || { stop; return; }
  answer "declining" "Records checked and ready for import." n || { stop; return; }
  calculate_and_save && as_before "declined" 5 "$before"

  put_file "$header" "$failing_area" "$file_plot"
  import_file || { stop; return; }
  answer "refusing" "You have errors in the import file and" n || { stop; return; }
  calculate_and_save && as_before "refused" 5 "$before"

  put_file "$header" "$file_area" "$file_plot"
  import_file || { stop; return; }
  answer "adding" "Records checked and ready for import." y || { stop; return; }
  answer "keeping the area" "The analysis area in the import file differs from this inventory's: Site Name: Juniper Flat, Unit 7 → South Fork Organization: Example Ranger District → Other District Date Taken: " n \
    || { stop; return; }
  grep '^message: ' "$work/program.log" | tail -1 | grep -q "Enter 3.1\"+ Log Lengths: Yes → No" \
    || fail "the question does not name the log lengths the file lacks"
  # The new plot, without pieces, counts in the area's mean.
  calculate_and_save && as_before "area kept" 6 "${before% area:*} 21:0.00 area:219.82"

  put_file "$header" "$file_area" "${file_plot/21/22}"
  import_file || { stop; return; }
  answer "adding again" "Records checked and ready for import." y || { stop; return; }
  answer "replacing the area" "The analysis area in the import file differs from this inventory's: Site Name: Juniper Flat, Unit 7 → South Fork" y \
    || { stop; return; }
  if calculate_and_save; then
    expect "area replaced: log lengths" "$q_flag" "0"
    expect "area replaced: the area" "$q_area" "$file_area_stored"
    expect "area replaced: the plots" "$q_plots" "7"
    # As the question said: no piece's length is used any more.
    expect "area replaced: pieces per acre" "$q_pieces" "1:0.00 2:0.00 3:0.00 4:0.00 5:0.00 21:0.00 22:0.00 area:0.00"
  fi
  stop
}

with_and_without_wm imports

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
