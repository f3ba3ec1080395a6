#!/usr/bin/env bash
# An Open that fails leaves the inventory open before it open and usable, in the built
# program's own window, without a window manager and with openbox, driven by xdotool. On a
# copy of the example (case.ki3), plot 4's herb loading is typed (0.07, Enter, Escape); a
# folder stands at the working copy's set-aside name; File > Open Planar Intercept, No to
# "Save Changes?", another inventory chosen: the open fails with a message naming that
# folder, the window keeps case.ki3, and Ctrl+S then writes the typed value into case.ki3
# (read back with sqlite3), which the other inventory never gets.
#   failed_open_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xwininfo xclip sqlite3
in_display "$0" "$program_dir" 600

ok() { echo "ok: $wm: $*"; }

# Where the plot grid's herb column and first row stand in the main window (its layout is fixed).
herb_x=742; row1_y=386; row_h=22

# start: the program on a fresh copy of the example; sets main, wx, wy.
start() {
  cp "$work/PIExample.ki3" "$work/case.ki3"
  cp "$work/PIExample.ki3" "$work/other.ki3"
  rm -rf "$work/config" "$work/W_O_R_K.MDB.previous"
  env LC_ALL=C.UTF-8 "$work/brandolin3" KI3 "$work/case.ki3" >"$work/program.log" 2>&1 &
  pid=$!
  await_case_window
}

stop() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rm -rf "$work/W_O_R_K.MDB.previous"
}

# answer WINDOW_PATTERN KEY WHAT: KEY in the window that came up.
answer() {
  local id
  id=$(window_named "$1" "$main") || { fail "$3 did not come up"; return 1; }
  focus "$id"
  xdotool key "$2"
  sleep 0.5
}

failed_open() {
  local before stored
  start || { stop; return; }
  click_at "$herb_x" $((row1_y + 3 * row_h))
  xdotool type --delay 60 0.07
  xdotool key Return
  sleep 0.3
  xdotool key Escape
  sleep 0.3
  mkdir "$work/W_O_R_K.MDB.previous"

  # File > Open Planar Intercept (the menu's third item).
  focus "$main"
  xdotool key alt+f
  sleep 0.5
  xdotool key Down Down Return
  answer "^Brandolin 3$" n "the question \"Save Changes?\"" || { stop; return; }
  local chooser
  chooser=$(window_named "^Open Existing File") || { fail "no open dialog"; stop; return; }
  focus "$chooser"
  xdotool type --delay 20 "$work/other.ki3"
  xdotool key Return
  sleep 1
  # A message comes up; where the box copies its text (Ctrl+C), it names the folder.
  local message said
  message=$(window_named "^Brandolin 3$" "$main") || { fail "no message of the failed open"; stop; return; }
  focus "$message"
  xdotool key --window "$message" ctrl+c
  sleep 1
  said=$(xclip -o -selection clipboard 2>/dev/null)
  case $said in
    "") ok "a message came up" ;;
    *"Error while openning file(OpenInventory)"*W_O_R_K.MDB.previous*) ok "the message names the folder" ;;
    *) fail "the message said: $said" ;;
  esac
  xdotool key Return
  sleep 0.5
  [ -d "$work/W_O_R_K.MDB.previous" ] && ok "the folder at the set-aside name stays" || fail "the planted folder is gone"
  xdotool search --onlyvisible --name "case.ki3" >/dev/null 2>&1 && ok "the window still names case.ki3" \
    || fail "the window no longer names case.ki3"

  before=$(stat -c %Y.%s "$work/case.ki3")
  sleep 1.1   # a later modification time
  focus "$main"
  xdotool key ctrl+s
  for _ in $(seq 1 60); do
    [ "$(stat -c %Y.%s "$work/case.ki3")" != "$before" ] && break
    sleep 0.25
  done
  sleep 1
  if [ "$(stat -c %Y.%s "$work/case.ki3")" = "$before" ]; then
    fail "Ctrl+S after the failed open did not write case.ki3"
    # What the program said instead (No inventory is open).
    xdotool search --onlyvisible --name "^Brandolin 3$" >/dev/null 2>&1 && fail "a message came up instead of the save"
  fi
  stored=$(sqlite3 "$work/case.ki3" "SELECT HerbTonsPerAcre FROM Plot WHERE PlotNumber = 4")
  [ "$stored" = "0.07" ] && ok "plot 4's herb typed before the failed open is saved" \
    || fail "plot 4's herb in case.ki3 is '$stored', not 0.07"
  stored=$(sqlite3 "$work/other.ki3" "SELECT HerbTonsPerAcre FROM Plot WHERE PlotNumber = 4")
  [ "$stored" != "0.07" ] && ok "the other inventory is untouched" || fail "the other inventory got the typed value"
  stop
}

with_and_without_wm failed_open

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
