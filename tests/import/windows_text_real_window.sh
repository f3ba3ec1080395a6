#!/usr/bin/env bash
# File > Import into a new inventory without plots, in the built program's window, without a
# window manager and with openbox, driven by xdotool, the inventory read back with sqlite3
# after Ctrl+S. The Standard file comes from a Windows program: its site, organization and
# crew hold Windows-1252 punctuation (0x92 ’, 0x96 –, 0x93 “, 0x94 ”), and its foliage and
# species percents hold a no-break space (0xA0), as a spreadsheet writes. The preferences
# hold an organization preset, which File > New puts in its box.
#  - A site typed after File > New is the user's: the import asks whether the file's values
#    replace it (the question shows the file's texts as meant), and No keeps it and the
#    preset (the file's plot is added).
#  - With nothing typed (the preset untouched) the import asks nothing, and the file's texts
#    are stored as the file meant them, the percents as the numbers shown (without a window
#    manager only: its focus paths are the first case's).
#   windows_text_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xwininfo sqlite3
in_display "$0" "$program_dir" 600

inventory="$work/Data/case.ki3"
site=(360 136)   # the Site Name box in the main window (its layout is fixed)

# new_inventory [PRESET]: the program started on a file that does not exist yet, with the
# organization PRESET in its preferences when given, case.ki3 named in the new-file dialog.
new_inventory() {
  rm -f "$inventory"
  rm -rf "$work/config" "$work/Import"
  if [ -n "${1:-}" ]; then
    mkdir -p "$work/config/Brandolin 3"
    printf '[%%General]\nOrg=%s\n' "$1" >"$work/config/Brandolin 3/Brandolin 3.conf"
  fi
  said=0
  env LC_ALL=C.UTF-8 BRN_PRINT_MESSAGES=1 "$work/brandolin3" KI3 "$inventory" >"$work/program.log" 2>&1 &
  pid=$!
  local dialog
  dialog=$(window_named "^Create New File") || { fail "no new-file dialog"; return 1; }
  focus "$dialog"
  xdotool key ctrl+a
  xdotool type case
  xdotool key Return
  await_case_window
}

# The Standard file, in Windows-1252, the one file of the program's Import folder.
put_file() {
  mkdir -p "$work/Import"
  printf '%b\r\n' "KVL,STD,03.01,0" \
    "1,O\x92Neil Ridge \x96 Unit 2,\x93North\x94 District,06/15/2026,Jo\x92s crew,2,\xa050,20,6,6,12,50,PSME,1\xa000,10,,0,0,,0,0" \
    "2,1,10,1,2,3,0.5,0.7,5,3,2,0.3,0.4" "3,1,PSME,8,12,,,,,,,,,,,,,,,,,," >"$work/Import/windows.txt"
}

# answer WHAT TEXT KEY: the run's next message box shows TEXT (its lines joined by blanks)
# and is answered with KEY.
answer() {
  local text
  said=$((said + 1))
  text=$(message_in "$work/program.log" "$said" "$main" "$3")
  case "$text" in
    *"$2"*) return 0 ;;
    *) fail "$1: the message was '$text'"; return 1 ;;
  esac
}

# import_file: File > Import (the seventh entry), the file chosen in the dialog's list, Import.
import_file() {
  local dialog
  put_file
  focus "$main"
  xdotool key alt+f
  sleep 0.5
  xdotool key Down Down Down Down Down Down Return
  dialog=$(window_named "^Import Planar Intercept") || { fail "the import dialog did not open"; return 1; }
  focus "$dialog"
  xdotool key Tab Tab Down   # the file list, its first file
  sleep 0.3
  xdotool key Tab space      # Import
}

# import_ended: the import dialog gone, then no message beyond those answered.
import_ended() {
  for _ in $(seq 1 40); do
    xdotool search --onlyvisible --name "^Import Planar Intercept" >/dev/null 2>&1 || break
    sleep 0.25
  done
  sleep 1
  [ "$(grep -c '^message: ' "$work/program.log")" -eq "$said" ] \
    || { fail "$1: the import said: $(grep '^message: ' "$work/program.log" | tail -1)"; return 1; }
}

typed_site() {
  new_inventory "Preset District" || { stop; return; }
  click_at "${site[@]}"
  xdotool key ctrl+a
  xdotool type --delay 40 "North Ridge"
  xdotool key Tab
  import_file || { stop; return; }
  answer "adding" "Records checked and ready for import." y || { stop; return; }
  # The question shows the file's texts as meant, and the preset File > New put in the box.
  answer "the typed site" "Site Name: North Ridge → O’Neil Ridge – Unit 2 Organization: Preset District → “North” District" n \
    || { stop; return; }
  import_ended "typed site, No" && save && {
    expect "typed site, No: kept" "SELECT LocationName FROM InventoryArea" "North Ridge"
    expect "typed site, No: the preset kept" "SELECT Organization FROM InventoryArea" "Preset District"
    expect "typed site, No: the plot added" "SELECT count(*) FROM Plot" "1"
  }
  stop
}

preset_untouched() {
  new_inventory "Preset District" || { stop; return; }
  import_file || { stop; return; }
  answer "adding" "Records checked and ready for import." y || { stop; return; }
  import_ended "nothing typed" && save && {
    expect "the site as the file meant it" "SELECT LocationName FROM InventoryArea" "O’Neil Ridge – Unit 2"
    expect "the organization as the file meant it" "SELECT Organization FROM InventoryArea" "“North” District"
    expect "the crew as the file meant it" "SELECT InventoryBy FROM InventoryArea" "Jo’s crew"
    expect "the foliage percent as shown" "SELECT NeedlesRetainedPercent FROM InventoryArea" "50.0"
    expect "the species percent as shown" "SELECT SpeciesPercent1 FROM InventoryArea" "100.0"
    expect "nothing typed: the plot added" "SELECT count(*) FROM Plot" "1"
  }
  stop
}

# The focus paths (the new-file dialog, the import dialog, the question) are those of the
# typed site, which runs with and without a window manager; nothing typed runs without one.
run_cases() {
  typed_site
  if [ "$wm" = none ]; then
    preset_untouched
  fi
}

with_and_without_wm run_cases

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
