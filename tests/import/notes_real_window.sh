#!/usr/bin/env bash
# Notes typed in the built program's notes window go through an import, in its own window,
# without a window manager and with openbox, driven by xdotool, the inventory read back with
# sqlite3 after Ctrl+S. On the example, "keep me" is typed in the notes window; while that
# window is open the File menu cannot be reached (so no import can run under it); File >
# Import then brings in a Standard file dated 06/05/2026. Afterwards the notes window shows
# "keep me" with the import's line after it, the saved file holds the same, and the date is
# stored as the desktop read it: 5 June under C.UTF-8, 6 May under de_DE.UTF-8.
#   notes_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xclip xwininfo sqlite3
in_display "$0" "$program_dir" 900

# start LOCALE: the program on a fresh copy of the example, case.ki3, with the Standard
# file Import/field.txt in its program folder; sets main, wx, wy.
start() {
  cp "$work/PIExample.ki3" "$work/case.ki3"
  rm -rf "$work/config" "$work/Import"
  mkdir "$work/Import"
  printf '%s\r\n' "KVL,STD,03.01,0" \
    "1,Deer Creek,North District,06/05/2026,JB,2,50,12.5,6,6,12,50,PSME,60,10,PIPO,40,12,,0,0" \
    "2,21,10,1,2,3,0.5,0.7,5,3,2,0.3,0.4" >"$work/Import/field.txt"
  env LC_ALL="$1" "$work/brandolin3" KI3 "$work/case.ki3" >"$work/program.log" 2>&1 &
  pid=$!
  await_case_window
}

# Where things stand in the main window (its layout is fixed): the "Notes ..." button and
# the File menu's title.
notes_button=(1130 252); file_menu=(15 10)

visible_windows() {
  xdotool search --onlyvisible --name '' 2>/dev/null | sort
}

# menu_at X Y: a slow click, as the menu bar needs one to open its menu; sets menu to the
# window that came up (a menu has no title to look for), or to nothing.
menu_at() {
  local before
  before=$(visible_windows)
  xdotool mousemove $((wx + $1)) $((wy + $2))
  sleep 0.5
  xdotool mousedown 1
  sleep 0.2
  xdotool mouseup 1
  sleep 1
  menu=$(comm -13 <(echo "$before") <(visible_windows) | head -1)
}

# open_notes: the notes window by its button; sets notes.
open_notes() {
  focus "$main"
  click_at "${notes_button[@]}"
  notes=$(window_named "^Notes$") || { fail "the notes window did not open"; return 1; }
  focus "$notes"
}

# answer_yes WHAT: Yes to the question that came up.
answer_yes() {
  local id
  id=$(window_named "^Brandolin 3$" "$main") || { fail "no question $1"; return 1; }
  focus "$id"
  xdotool key y
  sleep 0.8
}

# import_file: File > Import (the seventh entry), Yes to adding to the plots there, the
# file chosen in the dialog's list, Import, Yes to adding the records, Yes to the file's
# area values in place of the example's.
import_file() {
  local dialog
  focus "$main"
  xdotool key alt+f
  sleep 0.5
  xdotool key Down Down Down Down Down Down Return
  sleep 0.8
  answer_yes "about the plots already there" || return 1
  dialog=$(window_named "^Import Planar Intercept") || { fail "the import dialog did not open"; return 1; }
  focus "$dialog"
  xdotool key Tab Tab Down   # the file list, its first file
  sleep 0.3
  xdotool key Tab space      # Import
  sleep 1
  answer_yes "before adding the records" || return 1
  answer_yes "about replacing the area's values" || return 1
  sleep 0.5
}

# notes_through_import LOCALE STORED_DATE
notes_through_import() {
  local shown menu expected
  start "$1" || { stop; return; }
  # The click that opens the File menu here does nothing under the notes window below.
  menu_at "${file_menu[@]}"
  [ -n "$menu" ] || fail "the click on File opened no menu"
  xdotool key Escape
  sleep 0.3
  open_notes || { stop; return; }
  xdotool key ctrl+a   # the example's notes are one blank: typed over
  xdotool type --delay 60 "keep me"
  # The notes window holds the program: the File menu does not open under it.
  menu_at "${file_menu[@]}"
  [ -z "$menu" ] && echo "ok: $wm: no menu under the open notes window ($1)" \
    || { fail "the File menu opened under the notes window"; xdotool key Escape; }
  focus "$notes"
  xdotool key Escape
  sleep 0.5
  import_file || { stop; return; }
  expected=$(printf 'keep me\nImported from file: %s' "$work/Import/field.txt")
  open_notes || { stop; return; }
  xdotool key ctrl+a ctrl+c
  sleep 0.3
  shown=$(xclip -o -selection clipboard 2>/dev/null)
  [ "$shown" = "$expected" ] && echo "ok: $wm: the notes window after the import ($1)" \
    || fail "the notes window shows '$shown' after the import, not '$expected'"
  xdotool key Escape
  sleep 0.5
  save && {
    expect "notes typed, then imported, saved ($1)" "SELECT Notes FROM InventoryArea" "$expected"
    expect "06/05/2026 imported under $1" "SELECT InventoryDate FROM InventoryArea" "$2"
    expect "the imported plot ($1)" "SELECT count(*) FROM Plot WHERE PlotNumber = 21" "1"
  }
  stop
}

run_cases() {
  notes_through_import C.UTF-8 2026-06-05
  notes_through_import de_DE.UTF-8 2026-05-06
}

with_and_without_wm run_cases

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
