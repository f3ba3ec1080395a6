#!/usr/bin/env bash
# A program folder several users share (writable to all, sticky), in a virtual X display:
# user B plants links at the names of the program's own files there, leading to user A's
# private inventories, or a lock file of B's own that A may write; user A then runs the
# built program in that folder, opens an inventory of A's and saves it with Ctrl+S (read
# back with sqlite3). A's private inventories stay as they were, what B planted stays, A's
# inventory opens and saves, and a file list B planted is refused in a message naming it.
#   planted_links.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
for tool in xvfb-run xdotool xclip sqlite3 setpriv; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
done
[ "$(id -u)" -eq 0 ] || { echo "runs as two other users: only the superuser can start them"; exit 77; }

. "$(dirname "$0")/../support/real_program.sh"
in_display "$0" "$program_dir" 400

failures=0
fail() { echo "FAIL: $case: $*"; failures=$((failures + 1)); }
user_a=4241
user_b=4242
chmod 755 "$work"

# as_user UID COMMAND...: COMMAND as the user numbered UID (in the group of that number and
# no other), with a runtime folder, home, settings and display access of that user's own.
as_user() {
  local user=$1 own="$work/user-$1"
  shift
  if [ ! -d "$own" ]; then
    mkdir -p "$own/runtime" "$own/home"
    chmod 700 "$own/runtime"
    cp "$XAUTHORITY" "$own/xauthority"
    chown -R "$user:$user" "$own"
  fi
  XDG_RUNTIME_DIR="$own/runtime" XDG_CONFIG_HOME="$own/config" HOME="$own/home" XAUTHORITY="$own/xauthority" \
    setpriv --reuid="$user" --regid="$user" --clear-groups "$@"
}

# A's private folder: the inventory A works on, and two more that B must not reach.
private="$work/private"
mkdir -m 700 "$private"
cp "$work/PIExample.ki3" "$private/work.ki3"
for victim in victim1 victim2; do
  cp "$work/PIExample.ki3" "$private/$victim.ki3"
  sqlite3 "$private/$victim.ki3" "INSERT INTO Plot (PlotNumber) VALUES (902)"
done
chown -R "$user_a:$user_a" "$private"
victims_before=$(cd "$private" && sha1sum victim1.ki3 victim2.ki3)

# shared_folder NAME: sets `shared` to a fresh shared program folder with the program A installed.
shared_folder() {
  shared="$work/$1"
  mkdir "$shared"
  cp "$work/brandolin3" "$work/MasterInv3.Mdb" "$work/LU_BRN3.mdb" "$work/photo3.mdb" "$work/PIExample.ki3" "$shared/"
  chown "$user_a:$user_a" "$shared"/*
  chmod 1777 "$shared"   # the folder itself is the superuser's
}

# start_a: A's run of the program in the shared folder on work.ki3; sets pid and main.
start_a() {
  as_user "$user_a" "$shared/brandolin3" KI3 "$private/work.ki3" >"$work/a.log" 2>&1 &
  pid=$!
  main=$(window_named "work.ki3") || { cat "$work/a.log"; fail "A's main window did not come up"; return 1; }
}

stop_a() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

# save_a: Ctrl+S in A's main window; waits for work.ki3 to be written.
save_a() {
  local before
  before=$(stat -c %Y.%Z "$private/work.ki3")
  sleep 1.1   # a later time
  focus "$main"
  xdotool key ctrl+s
  for _ in $(seq 1 60); do
    [ "$(stat -c %Y.%Z "$private/work.ki3")" != "$before" ] && return 0
    sleep 0.25
  done
  fail "Ctrl+S wrote nothing"
  return 1
}

# message_text: the text of the message box the program shows (copied with Ctrl+C, where
# the box takes it), which is then answered; "(no message)" when none comes up.
message_text() {
  local box
  box=$(window_named "^Brandolin 3$" "$main") || { echo "(no message)"; return 0; }
  focus "$box"
  xdotool key --window "$box" ctrl+c
  sleep 1
  xclip -o -selection clipboard 2>/dev/null
  xdotool key Return
}

# unharmed: A's private inventories are as they were.
unharmed() {
  [ "$(cd "$private" && sha1sum victim1.ki3 victim2.ki3)" = "$victims_before" ] || fail "A's private inventories changed"
  [ "$(sqlite3 "$private/victim1.ki3" "SELECT count(*) FROM Plot WHERE PlotNumber = 902")" = 1 ] || fail "plot 902 is gone"
}

case="a link to A's inventory at the working copy's staging name"
shared_folder staged
as_user "$user_b" ln -s "$private/victim2.ki3" "$shared/W_O_R_K.MDB.new"
if start_a; then
  [ "$(sqlite3 "$shared/W_O_R_K.MDB" "SELECT count(*) FROM Plot WHERE PlotNumber = 902")" = 0 ] || fail "the working copy is not A's inventory"
  stop_a
fi
unharmed
[ -L "$shared/W_O_R_K.MDB.new" ] || fail "B's link is gone"
echo "done: $case"

case="a link to A's inventory at the file list"
shared_folder list
as_user "$user_b" ln -s "$private/victim1.ki3" "$shared/BRNFileList3.txt"
if start_a; then
  if save_a; then
    said=$(message_text)
    [ "$said" != "(no message)" ] || fail "no message says why the list was not written"
    [ -z "$said" ] || grep -q "$shared/BRNFileList3.txt is a symbolic link" <<<"$said" || fail "the message does not name the link: $said"
    [ "$(sqlite3 "$private/work.ki3" "PRAGMA quick_check")" = ok ] || fail "A's saved inventory is damaged"
  fi
  stop_a
fi
unharmed
[ "$(readlink "$shared/BRNFileList3.txt")" = "$private/victim1.ki3" ] || fail "B's link is gone"
echo "done: $case"

case="a lock file of B's that A may write"
shared_folder lock
as_user "$user_b" sh -c "echo 'B keeps this' >'$shared/instance.lock' && chmod 666 '$shared/instance.lock'"
output=$(BRN_EXIT_AFTER_SHOWN=500 as_user "$user_a" timeout 90 "$shared/brandolin3" KI3 "$private/work.ki3" 2>&1)
grep -q "^shown: " <<<"$output" || { echo "$output"; fail "A's run did not come up"; }
[ "$(cat "$shared/instance.lock")" = "B keeps this" ] || fail "A's run wrote into B's lock file: $(cat "$shared/instance.lock")"
echo "done: $case"

[ $failures -eq 0 ] || exit 1
echo "ok"
