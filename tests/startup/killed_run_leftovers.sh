#!/usr/bin/env bash
# The built program in a virtual X display: a run whose working copy was deleted keeps what
# its window holds in a private folder in the temporary folder when it saves. A run of
# another program folder, started while the first one lives, leaves that folder alone. The
# first run is then killed (SIGKILL) and leaves the folder, with a copy of the inventory in
# it; the next run removes it as it starts, and with it the temporary file of a file list a
# killed run left in its program folder, but not one a live program holds (the flock tool),
# nor another user's folder or a link of such a name, nor the user's own folders of such
# names (a backup, notes, one with a sub-folder), which no run made: they keep all they hold
# and get nothing new.
#   killed_run_leftovers.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xwininfo flock
in_display "$0" "$program_dir" 240

export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

# comes_up_and_ends LOG PROGRAM ARGS...: the program's main window comes up, and it ends.
comes_up_and_ends() {
  local log=$1
  shift
  BRN_EXIT_AFTER_SHOWN=500 timeout 90 "$@" >"$log" 2>&1
  local status=$?
  [ $status -eq 0 ] && grep -q "^shown: " "$log" && return 0
  cat "$log"
  fail "the run of $1 did not come up and end (status $status)"
  return 1
}

cp "$work/PIExample.ki3" "$work/case.ki3"
BRN_PRINT_MESSAGES=1 "$work/brandolin3" KI3 "$work/case.ki3" >"$work/program.log" 2>&1 &
first=$!
await_case_window || exit 1
rm "$work/W_O_R_K.MDB"
xdotool key ctrl+s
said=$(message_in "$work/program.log" 1 "$main")
private=$(grep -o "$TMPDIR/brandolin3-[A-Za-z0-9]\{6\}" <<<"$said" | head -1)
if [ -z "$private" ] || [ ! -f "$private/W_O_R_K.MDB" ]; then
  echo "$said"
  fail "the save kept no private copy in $TMPDIR"
  kill -9 "$first"
  exit 1
fi

mkdir -p "$work/other"
cp "$work/brandolin3" "$work/MasterInv3.Mdb" "$work/LU_BRN3.mdb" "$work/photo3.mdb" "$work/PIExample.ki3" "$work/other/"
comes_up_and_ends "$work/other.log" "$work/other/brandolin3" KI3 "$work/other/PIExample.ki3"
[ -f "$private/W_O_R_K.MDB" ] || fail "a run started meanwhile removed the live run's private copy"

kill -9 "$first"
wait "$first" 2>/dev/null
[ -f "$private/W_O_R_K.MDB" ] || fail "the killed run left no private copy"

# What is not the next run's to remove.
mkdir "$work/elsewhere"
echo "not a leftover" >"$work/elsewhere/W_O_R_K.MDB"
ln -s "$work/elsewhere" "$TMPDIR/brandolin3-LnK123"
other_users=
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  mkdir "$TMPDIR/brandolin3-Other1"
  echo "another user's copy" >"$TMPDIR/brandolin3-Other1/W_O_R_K.MDB"
  chown -R 4242:4242 "$TMPDIR/brandolin3-Other1"
  other_users=1
fi
# The user's own folders of such names, with no run's lock file in them.
users_folders=(brandolin3-backup brandolin3-Ab12Cd brandolin3-Sub123)
mkdir -p "$TMPDIR/brandolin3-backup" "$TMPDIR/brandolin3-Ab12Cd" "$TMPDIR/brandolin3-Sub123/inner"
cp "$work/PIExample.ki3" "$TMPDIR/brandolin3-backup/Unit 7.ki3"
echo '{\rtf1 Unit 7 loadings}' >"$TMPDIR/brandolin3-backup/Unit 7 loadings.rtf"
echo "field notes" >"$TMPDIR/brandolin3-Ab12Cd/notes.txt"
echo "more notes" >"$TMPDIR/brandolin3-Sub123/inner/notes.txt"
# users_tree: every folder and file in the user's folders, files with their checksums.
users_tree() {
  (cd "$TMPDIR" && find "${users_folders[@]}" -type d | sort && find "${users_folders[@]}" ! -type d -exec md5sum {} + | sort)
}
users_before=$(users_tree)
echo "a killed run's list" >"$work/BRNFileList3.txt.~brn3-tmp-Dead01"
held="$work/BRNFileList3.txt.~brn3-tmp-Held01"
echo "a live run's list" >"$held"
(exec 9<"$held" && flock 9 && exec sleep 120) &
holder=$!
for _ in $(seq 1 40); do
  flock -n "$held" true || break
  sleep 0.25
done

comes_up_and_ends "$work/next.log" "$work/brandolin3" KI3 "$work/case.ki3"
[ ! -e "$private" ] || fail "the next run left the killed run's private folder $private"
[ ! -e "$work/BRNFileList3.txt.~brn3-tmp-Dead01" ] || fail "the next run left the killed run's file list"
[ -f "$held" ] || fail "the next run removed the file list a live program holds"
[ -L "$TMPDIR/brandolin3-LnK123" ] && [ "$(cat "$work/elsewhere/W_O_R_K.MDB")" = "not a leftover" ] \
  || fail "the next run removed a link of a private folder's name, or what it leads to"
users_after=$(users_tree)
[ "$users_after" = "$users_before" ] \
  || fail "the next run changed the user's own folders: $(diff <(echo "$users_before") <(echo "$users_after"))"
if [ -n "$other_users" ]; then
  [ -f "$TMPDIR/brandolin3-Other1/W_O_R_K.MDB" ] || fail "the next run removed another user's private folder"
fi
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null

[ $failures -eq 0 ] || exit 1
echo "ok"
