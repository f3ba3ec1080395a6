#!/usr/bin/env bash
# Prints the example's loading graphs from the built program's Reports menu in a virtual X
# display with no printer installed, as a user does: the warning that no printer is
# connected, then a PDF file chosen in the file dialog, which must hold the sheet.
#   print_without_printer.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
for tool in xvfb-run xdotool pdftotext pdfimages; do
  command -v $tool >/dev/null || { echo "$tool is not installed"; exit 77; }
done
if command -v lpstat >/dev/null && [ -n "$(lpstat -e 2>/dev/null)" ]; then
  echo "a printer is installed: the print dialog would come instead"; exit 77
fi
. "$(dirname "$0")/../support/real_program.sh"

in_display "$0" "$program_dir" 300
pdf="$work/loading graphs.pdf"
"$work/brandolin3" KI3 "$work/PIExample.ki3" >"$work/program.log" 2>&1 &
program_pid=$!
trap 'kill -9 $program_pid 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; cat "$work/program.log"; exit 1; }

main=$(window_named "PIExample") || fail "the main window did not come up"
focus "$main"
# Reports is Alt+R; in a planar-intercept inventory its third item is Print Loading Graphs.
xdotool key alt+r
sleep 0.5
xdotool key Down Down Return
warning=$(window_named "^Brandolin 3$") || fail "no warning that the printer is not connected"
focus "$warning"
xdotool key Return
chooser=$(window_named "^Print to PDF File") || fail "no dialog to choose the PDF file"
focus "$chooser"
xdotool type --delay 20 "$pdf"
xdotool key Return
# Written when its size holds for a second.
size=-1
for _ in $(seq 1 60); do
  sleep 1
  now=$(stat -c %s "$pdf" 2>/dev/null || echo -1)
  [ "$now" -gt 0 ] && [ "$now" = "$size" ] && break
  size=$now
done
[ -s "$pdf" ] || fail "no PDF was written"

text=$(pdftotext "$pdf" - 2>&1)
grep -q "Kavelry - Loading Graphs" <<<"$text" || fail "the PDF is not the loading graph sheet: $text"
grep -q "Juniper Flat, Unit 7" <<<"$text" || fail "the sheet's header lacks the site: $text"
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
[ "$pages" = 1 ] || fail "the sheet has $pages pages, not 1"
pictures=$(pdfimages -list "$pdf" | awk 'NR > 2 && $4 == 1000 && $5 == 540' | wc -l)
[ "$pictures" = 3 ] || fail "the sheet holds $pictures chart pictures, not 3"
echo "ok"
