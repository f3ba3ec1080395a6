#!/usr/bin/env bash
# A program folder several users share (writable to all, sticky), in a virtual X display:
# user B plants links at the names of the program's own files there, leading to user A's
# private inventories, or a lock file of B's own that A may write; user A then runs the
# built program in that folder, opens an inventory of A's and saves it with Ctrl+S (read
# back with sqlite3). A's private inventories stay as they were, what B planted stays, A's
# inventory opens and saves, and a file list B planted is refused in a message naming it.
# Links B planted in a Data folder of B's at the examples' names, leading to names in A's
# private folder, make no files there; and a working copy another user left in the folder
# is refused in a message that names its owner and what to do.
#   planted_links.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xclip sqlite3 setpriv
[ "$(id -u)" -eq 0 ] || { echo "runs as two other users: only the superuser can start them"; exit 77; }
in_display "$0" "$program_dir" 600

fail() { echo "FAIL: $case: $*"; failures=$((failures + 1)); }
user_a=4241
user_b=4242
chmod 755 "$work"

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

case="links to new names in A's folder at the examples in Data"
shared_folder examples
cp "$program_dir/PSExample.kS3" "$shared/" || fail "no photo-series example to copy"
chown "$user_a:$user_a" "$shared"/*
as_user "$user_b" sh -c "mkdir -m 777 '$shared/Data' && ln -s '$private/chosen-planar.ki3' '$shared/Data/PIExample.ki3' \
  && ln -s '$private/chosen-photo.kS3' '$shared/Data/PSExample.kS3'"
output=$(BRN_EXIT_AFTER_SHOWN=500 as_user "$user_a" timeout 90 "$shared/brandolin3" KI3 "$private/work.ki3" 2>&1)
grep -q "^shown: " <<<"$output" || { echo "$output"; fail "A's run did not come up"; }
for made in chosen-planar.ki3 chosen-photo.kS3; do
  [ ! -e "$private/$made" ] || fail "A's run made $made in A's private folder, where B's link led"
done
[ "$(readlink "$shared/Data/PIExample.ki3")" = "$private/chosen-planar.ki3" ] || fail "B's link at PIExample.ki3 is gone"
[ "$(readlink "$shared/Data/PSExample.kS3")" = "$private/chosen-photo.kS3" ] || fail "B's link at PSExample.kS3 is gone"
unharmed
echo "done: $case"

# The login name of the user numbered $1, or how the program names a user without one.
name_of() {
  getent passwd "$1" | cut -d: -f1 | grep . || echo "user $1"
}

for owner in "$user_b" 0; do
  case="a working copy of $(name_of "$owner")'s left in the folder"
  shared_folder "leftover-$owner"
  cp "$work/MasterInv3.Mdb" "$shared/W_O_R_K.MDB"
  chown "$owner:$owner" "$shared/W_O_R_K.MDB"
  chmod 644 "$shared/W_O_R_K.MDB"
  left=$(sha1sum <"$shared/W_O_R_K.MDB")
  BRN_PRINT_MESSAGES=1 as_user "$user_a" "$shared/brandolin3" KI3 "$private/work.ki3" >"$work/a.log" 2>&1 &
  pid=$!
  # The run prints each message it shows: the box's own text cannot be read from outside.
  for _ in $(seq 1 240); do
    grep -q '^message: ' "$work/a.log" && break
    sleep 0.25
  done
  said=$(grep '^message: ' "$work/a.log" | head -1)
  name=$(name_of "$owner")
  grep -qF "$shared/W_O_R_K.MDB belongs to another user ($name): it is left as it is." <<<"$said" \
    || fail "the message does not say whose the working copy is: $said"
  grep -qF "Ask $name to remove it, or run a copy of the program from a folder of your own." <<<"$said" \
    || fail "the message does not say what to do: $said"
  stop_a
  [ "$(sha1sum <"$shared/W_O_R_K.MDB")" = "$left" ] || fail "the working copy left there changed"
  echo "done: $case"
done

[ $failures -eq 0 ] || exit 1
echo "ok"
