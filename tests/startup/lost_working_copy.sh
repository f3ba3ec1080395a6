#!/usr/bin/env bash
# The working copy lost while the built program runs, in a virtual X display, driven by
# xdotool, the inventory read back with sqlite3. The program runs as a user, not as the
# superuser, whom permissions do not stop.
#  - Its W_O_R_K.MDB made unreadable (chmod 000) after the site and plot 4's herb loading
#    were typed: Ctrl+S says what happened and where the work is kept, and saves both; plot
#    2's herb loading typed afterwards is saved by File > Exit's "Save Changes?", Yes.
#  - Its W_O_R_K.MDB deleted, or replaced by another run's: plot 4's herb loading typed
#    afterwards is kept, a message says where, and Ctrl+S saves it; another run's working
#    copy stays as it is.
#   lost_working_copy.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xwininfo sqlite3 setpriv
[ "$(id -u)" -eq 0 ] || { echo "runs the program as another user: only the superuser can start one"; exit 77; }
in_display "$0" "$program_dir" 300

user=4241
chmod 755 "$work"
# The user's own program folder, and temporary folder (for the run's own working copies).
own="$work/own"
inventory="$own/case.ki3"
mkdir -p "$own" "$work/tmp"
cp "$work/brandolin3" "$work/MasterInv3.Mdb" "$work/LU_BRN3.mdb" "$work/photo3.mdb" "$own/"
chown -R "$user:$user" "$own" "$work/tmp"

# Where things stand in the main window (its layout is fixed): the site box, the plot
# grid's herb column, its first row and a row's height.
site=(360 136); herb_x=742; row1_y=386; row_h=22

# start: the program as the user on a fresh copy of the example, case.ki3; sets pid, main,
# wx, wy.
start() {
  cp "$work/PIExample.ki3" "$own/case.ki3"
  chown "$user:$user" "$own/case.ki3"
  rm -rf "$own/W_O_R_K.MDB" "$work/user-$user/config"
  as_user "$user" env LC_ALL=C.UTF-8 TMPDIR="$work/tmp" BRN_PRINT_MESSAGES=1 "$own/brandolin3" KI3 "$own/case.ki3" \
    >"$work/program.log" 2>&1 &
  pid=$!
  await_case_window
}

# type_site TEXT: TEXT typed into the site box, then Tab.
type_site() {
  click_at "${site[@]}"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 50 "$1"
  xdotool key Tab
  sleep 0.5
}

# type_herb N VALUE: plot N's herb loading typed, then Enter.
type_herb() {
  click_at "$herb_x" $((row1_y + ($1 - 1) * row_h))
  xdotool type --delay 60 "$2"
  xdotool key Return
  sleep 0.5
}

# leave_cell: Escape, in the main window, out of the cell that Enter moved to.
leave_cell() {
  focus "$main"
  xdotool key Escape
  sleep 0.3
}

# expect_told TEXT N: the run's Nth message says the working copy TEXT and where the work is
# kept now.
expect_told() {
  local said
  said=$(message_in "$work/program.log" "$2" "$main")
  grep -qF "The working copy $own/W_O_R_K.MDB $1" <<<"$said" || fail "the message does not say what happened: $said"
  grep -qF "What this window holds is kept in a working copy of its own, $work/tmp/brandolin3-" <<<"$said" \
    || fail "the message does not say where the work is kept: $said"
}

# herb_of N: the SQL of plot N's herb loading.
herb_of() {
  echo "SELECT HerbTonsPerAcre FROM Plot WHERE PlotNumber = $1"
}

wm="made unreadable"
if start; then
  type_site "Kept by A"
  type_herb 4 0.07
  leave_cell
  chmod 000 "$own/W_O_R_K.MDB"
  before=$(stamp)
  focus "$main"
  xdotool key ctrl+s
  expect_told "can no longer be read (Permission denied)" 1
  if wait_saved "$before"; then
    expect "the site, saved by Ctrl+S" "SELECT LocationName FROM InventoryArea" "Kept by A"
    expect "plot 4's herb, saved by Ctrl+S" "$(herb_of 4)" 0.07
  fi
  type_herb 2 0.05
  leave_cell
  before=$(stamp)
  # File > Exit through the keyboard: Alt+F opens the menu, Up reaches its last item.
  xdotool key alt+f
  sleep 0.5
  xdotool key Up Return
  said=$(message_in "$work/program.log" 2 "$main" y)
  [ "$said" = "message: Save Changes?" ] || fail "Exit did not ask to save: $said"
  for _ in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.25
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end"
  wait_saved "$before" && expect "plot 2's herb, typed later, saved by Exit" "$(herb_of 2)" 0.05
  expect "plot 4's herb, still saved" "$(herb_of 4)" 0.07
  stop
fi

for wm in deleted replaced; do
  start || { stop; continue; }
  others=
  if [ "$wm" = deleted ]; then
    rm "$own/W_O_R_K.MDB"
    told="can no longer be written: it, or its folder, was renamed or deleted"
  else
    # What another run's start does: its own copy renamed into the working copy's place.
    cp "$work/MasterInv3.Mdb" "$own/W_O_R_K.MDB.other"
    mv "$own/W_O_R_K.MDB.other" "$own/W_O_R_K.MDB"
    others=$(sha1sum <"$own/W_O_R_K.MDB")
    told="was replaced by another run of the program"
  fi
  type_herb 4 0.07
  expect_told "$told" 1
  leave_cell
  before=$(stamp)
  focus "$main"
  xdotool key ctrl+s
  wait_saved "$before" && expect "plot 4's herb, typed after, saved by Ctrl+S" "$(herb_of 4)" 0.07
  [ -z "$others" ] || [ "$(sha1sum <"$own/W_O_R_K.MDB")" = "$others" ] || fail "another run's working copy changed"
  [ "$(grep -c '^message: ' "$work/program.log")" -eq 1 ] || { grep '^message: ' "$work/program.log"; fail "more was said"; }
  stop
done

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
