#!/usr/bin/env bash
# A site of 10,000 characters without a blank put into the built program's window (pasted,
# as typing it would take minutes), without a window manager and with openbox, driven by
# xdotool: Reports > Planar Intercept Output, Inputs and Print Piece Count Graphs each say
# that the page header leaves no room, show no report and leave the window usable: Ctrl+S
# saves the site, read back whole with sqlite3, and the menu still opens.
#   long_header_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xclip xwininfo sqlite3
in_display "$0" "$program_dir" 600

refusal="The page header leaves no room for the report on this paper."
site_box=(360 136)
site=$(for _ in $(seq 1 400); do printf 'ahovcjqxelszgnubipwdkryfm'; done)

# start: the program on a fresh copy of the example, case.ki3, telling what its message
# boxes say; sets main, wx, wy.
start() {
  cp "$work/PIExample.ki3" "$work/case.ki3"
  rm -rf "$work/config"
  env LC_ALL=C.UTF-8 BRN_PRINT_MESSAGES=1 "$work/brandolin3" KI3 "$work/case.ki3" >"$work/program.log" 2>&1 &
  pid=$!
  await_case_window
}

# answer_boxes_until TEXT: dismisses the program's message boxes as they come (a printer
# warning may come first) until one says TEXT (within 30 s); false when none does.
answer_boxes_until() {
  local box said
  for _ in $(seq 1 120); do
    box=$(xdotool search --onlyvisible --name "^Brandolin 3$" 2>/dev/null | head -1)
    if [ -n "$box" ]; then
      said=$(grep '^message: ' "$work/program.log" | tail -1)
      focus "$box"
      xdotool key Return
      sleep 0.5
      [ "$said" = "message: $1" ] && return 0
    fi
    sleep 0.25
  done
  return 1
}

# refused KEYS WHAT TEXT: the Reports menu's item that KEYS reach (from its first) ends in
# a message box saying TEXT, and no report, progress or message window stays open.
refused() {
  focus "$main"
  xdotool key alt+r
  sleep 0.5
  xdotool key $1 Return
  if answer_boxes_until "$3"; then
    echo "ok: $wm: $2 refused with its reason"
  else
    fail "$2: no message that the page header leaves no room: $(grep '^message: ' "$work/program.log" | tr '\n' '|')"
  fi
  local left
  left=$(xdotool search --onlyvisible --name "^(Report|Brandolin 3)" 2>/dev/null | grep -cvx "$main")
  [ "$left" = 0 ] || fail "$2: $left report or message windows stay open"
}

# menu_opens: the window still answers: Alt+R opens the Reports menu (a new window).
menu_opens() {
  local before
  before=$(xdotool search --onlyvisible --name '' 2>/dev/null | sort)
  focus "$main"
  xdotool key alt+r
  sleep 1
  comm -13 <(echo "$before") <(xdotool search --onlyvisible --name '' 2>/dev/null | sort) | grep -q . \
    && echo "ok: $wm: the window still answers" || fail "the Reports menu no longer opens"
  xdotool key Escape
  sleep 0.3
}

refused_reports() {
  start || { stop; return; }
  xdotool mousemove $((wx + site_box[0])) $((wy + site_box[1])) click 1
  sleep 0.4
  xdotool key ctrl+a BackSpace
  printf '%s' "$site" | xclip -selection clipboard
  sleep 0.2
  xdotool key ctrl+v Tab
  sleep 0.5
  # Reports is Alt+R; in a planar-intercept inventory its items are the input and output
  # reports, then the loading, piece count and statistical graphs.
  refused "Down" "the output report" "$refusal"
  refused "Down Down Down" "the piece count graphs" \
    "Error while printing graphs: The page header leaves no room for the charts on this paper."
  kill -0 "$pid" 2>/dev/null || { fail "the program ended"; return; }
  if save; then
    local stored
    stored=$(sqlite3 "$work/case.ki3" "SELECT LocationName FROM InventoryArea")
    [ "$stored" = "$site" ] && echo "ok: $wm: the site is saved whole" \
      || fail "the saved site has ${#stored} characters, not the ${#site} typed"
  fi
  refused "" "the input report" "$refusal"   # which saves the inventory first
  menu_opens
  stop
}

with_and_without_wm refused_reports

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
