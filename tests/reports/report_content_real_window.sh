#!/usr/bin/env bash
# Reports print what the inventory holds, in the built program's window, driven by xdotool; each report is saved as PDF from its preview
# and read back with pdftotext, the inventory with sqlite3.
#  - Species: on the planar-intercept example, whose pieces were entered in the window (each
#    species stored as its text and two blanks), File > Import of the Standard example file
#    (its pieces stored without the blanks), answered so that its plots are added; F5,
#    Reports > Planar Intercept Output, Ctrl+S. "Species Delineation" and "Piece Count
#    Species Delineation" list each species once, with the sums of all its pieces that the
#    saved inventory holds.
#  - Class breaks: on the photo-series example (breaks 6, 9 and 20), File > New Photo Series
#    of several books (no breaks), a plot added, Reports > Photo Series Loading: the "3.1"+
#    Class Breaks" block prints the one class 3.1"+, as the saved file holds it (0, 0, 0).
#   report_content_real_window.sh PROGRAM_FOLDER
set -uo pipefail
program_dir=$1
. "$(dirname "$0")/../support/real_program.sh"
require_tools xvfb-run xdotool xwininfo sqlite3 pdftotext
in_display "$0" "$program_dir" 600

standard_file="$(dirname "$0")/../../data/examples/StandardImport.txt"
add_plot_button=(847 778)

# shot NAME: a screenshot into $BRN_SHOTS when it names a folder (to see where things are).
shot() {
  [ -n "${BRN_SHOTS:-}" ] && import -window root "$BRN_SHOTS/$wm-$1.png"
  return 0
}

# start KEYWORD FILE: the program on FILE, telling what its message boxes say; sets main, wx, wy.
start() {
  rm -rf "$work/config"
  said=0
  env LC_ALL=C.UTF-8 BRN_PRINT_MESSAGES=1 "$work/brandolin3" "$1" "$2" >"$work/program.log" 2>&1 &
  pid=$!
  await_case_window "$(basename "$2")"
}

# answer WHAT TEXT KEY: the run's next message box begins with TEXT and is answered with KEY.
answer() {
  local text
  said=$((said + 1))
  text=$(message_in "$work/program.log" "$said" "$main" "$3")
  case "$text" in
    "message: $2"*) sleep 0.5; return 0 ;;
    *) fail "$1: the message was '$text'"; return 1 ;;
  esac
}

# other_window: a visible window of the program's other than the main window and the
# report's progress window (a message or the report's preview), or nothing.
other_window() {
  local id
  for id in $(xdotool search --onlyvisible --classname brandolin3 2>/dev/null | grep -vx "$main"); do
    case "$(xdotool getwindowname "$id" 2>/dev/null)" in
      Report*) ;;
      *) echo "$id"; return 0 ;;
    esac
  done
}

# report_pdf KEYS PDF WHAT: Reports (Alt+R) and the item KEYS reach from its first, the
# preview saved as PDF; a message that no printer is installed, when one comes, is answered.
report_pdf() {
  local chooser size=-1 now shown
  rm -f "$2"
  focus "$main"
  xdotool key alt+r
  sleep 0.6
  xdotool key $1 Return
  for _ in $(seq 1 120); do
    shown=$(other_window)
    if [ -n "$shown" ] && [ "$(grep -c '^message: ' "$work/program.log")" -gt "$said" ]; then
      said=$((said + 1))   # where no printer is installed the program says so first
      focus "$shown"
      xdotool key Return
      sleep 0.5
    elif [ -n "$shown" ]; then
      break
    fi
    sleep 0.25
  done
  [ -n "$shown" ] || { fail "$3: no report preview"; return 1; }
  focus "$shown"
  sleep 1
  shot "preview-$(basename "$2")"
  xdotool key Tab space   # the preview opens with its pages focused; Save Report... is next
  chooser=$(window_named "^Save Report") || { fail "$3: no report preview to save"; return 1; }
  focus "$chooser"
  xdotool type --delay 20 "$2"
  xdotool key Return
  for _ in $(seq 1 60); do
    sleep 0.5
    now=$(stat -c %s "$2" 2>/dev/null || echo -1)
    [ "$now" -gt 0 ] && [ "$now" = "$size" ] && break
    size=$now
  done
  [ -s "$2" ] || { fail "$3: the report was not saved"; return 1; }
  [ -n "${BRN_SHOTS:-}" ] && cp "$2" "$BRN_SHOTS/$wm-$(basename "$2")"
  xdotool key Escape   # the preview's Close
  sleep 0.8
}

# species_rows PDF TITLE: the species rows of the report's table TITLE, blanks squeezed.
species_rows() {
  pdftotext -layout "$1" - | sed 's/\xef\xac\x81/fi/g; s/\xef\xac\x82/fl/g' | awk -v title="$2" '
    $0 ~ "^ *" title " *$" { inside = 1; next }
    inside && /^ *Total / { exit }
    inside && /^ *[A-Za-z][A-Za-z -]*[a-z] +[0-9]/ { print }' | tr -s ' ' | sed 's/^ //' | sort
}

# stored_species_rows PREFIX DECIMALS TOTAL_DECIMALS: each species of the saved inventory
# once, whatever blanks its text carries, with the sums of its pieces' PREFIX4..7 fields.
stored_species_rows() {
  sqlite3 "$work/case.ki3" "SELECT trim(species) || printf(' %.${2}f %.${2}f %.${2}f %.${2}f %.${3}f',
      sum(${1}4), sum(${1}5), sum(${1}6), sum(${1}7), sum(${1}4) + sum(${1}5) + sum(${1}6) + sum(${1}7))
    FROM Material3Plus WHERE trim(species) <> '' GROUP BY trim(species)" | sort
}

species() {
  local pdf="$work/output.pdf" got want
  cp "$work/PIExample.ki3" "$work/case.ki3"
  rm -rf "$work/Import"
  mkdir "$work/Import"
  cp "$standard_file" "$work/Import/"
  start KI3 "$work/case.ki3" || { stop; return; }
  # File > Import (the seventh entry), Yes to adding to the plots, the file, Import.
  xdotool key alt+f
  sleep 0.5
  xdotool key Down Down Down Down Down Down Return
  sleep 0.8
  answer "the question about the plots there" "You already have plots in this Analysis Area." y || { stop; return; }
  local dialog
  dialog=$(window_named "^Import Planar Intercept") || { fail "the import dialog did not open"; stop; return; }
  focus "$dialog"
  xdotool key Tab Tab Down
  sleep 0.3
  xdotool key Tab space
  sleep 1
  answer "the import" "Records checked and ready for import." y || { stop; return; }
  answer "keeping the area" "The analysis area in the import file differs" n || { stop; return; }
  for _ in $(seq 1 40); do
    xdotool search --onlyvisible --name "^Import Planar Intercept" >/dev/null 2>&1 || break
    sleep 0.25
  done
  sleep 1
  focus "$main"
  xdotool key F5
  sleep 3
  shot after-f5
  report_pdf Down "$pdf" "Planar Intercept Output" || { stop; return; }
  save || { stop; return; }
  [ "$(sqlite3 "$work/case.ki3" "SELECT count(DISTINCT species) > count(DISTINCT trim(species)) FROM Material3Plus")" = 1 ] \
    || fail "the inventory holds no species both with and without blanks"
  got=$(species_rows "$pdf" "Species Delineation")
  want=$(stored_species_rows TPABkr 2 2)
  [ -n "$want" ] && [ "$got" = "$want" ] && echo "ok: $wm: Species Delineation: $(tr '\n' ';' <<<"$got")" \
    || fail "Species Delineation reads '$(tr '\n' ';' <<<"$got")', not '$(tr '\n' ';' <<<"$want")'"
  got=$(species_rows "$pdf" "Piece Count Species Delineation")
  want=$(stored_species_rows pcBrk 1 2)
  [ -n "$want" ] && [ "$got" = "$want" ] && echo "ok: $wm: Piece Count Species Delineation: $(tr '\n' ';' <<<"$got")" \
    || fail "Piece Count Species Delineation reads '$(tr '\n' ';' <<<"$got")', not '$(tr '\n' ';' <<<"$want")'"
  stop
}

class_breaks() {
  local pdf="$work/photo.pdf" chooser breaks
  cp "$program_dir/PSExample.kS3" "$work/example.ks3"
  rm -f "$work/new.ks3"
  start KS3 "$work/example.ks3" || { stop; return; }
  # File > New Photo Series (the second entry), No to "Save Changes?", the new file's name,
  # then the creation dialog's OK: an inventory of several books.
  xdotool key alt+f
  sleep 0.5
  xdotool key Down Return
  answer "New Photo Series" "Save Changes?" n || { stop; return; }
  chooser=$(window_named "^Create New File") || { fail "no new-file dialog"; stop; return; }
  focus "$chooser"
  xdotool type --delay 20 "$work/new.ks3"
  xdotool key Return
  chooser=$(window_named "^Create a New Photo Series") || { fail "no creation dialog"; stop; return; }
  focus "$chooser"
  xdotool key Return
  main=$(window_named "new.ks3") || { fail "the new inventory's window did not come up"; stop; return; }
  sleep 1
  focus "$main"
  window_origin "$main"
  shot new-photo-series
  click_at "${add_plot_button[@]}"
  shot plot-added
  report_pdf "" "$pdf" "Photo Series Loading" || { stop; return; }
  # The lines from the block's heading (left out) to the plot table's title.
  breaks=$(pdftotext -layout "$pdf" - | sed -n '/Class Breaks/,/Fuel Loading and Depth Results/p' | sed 1d \
    | grep -oE '[0-9.]+" *(- *[0-9.]+"|\+)' | tr -d ' ' | tr '\n' ' ')
  [ "$breaks" = '3.1"+ ' ] && echo "ok: $wm: the class breaks block reads $breaks" \
    || fail "the class breaks block reads '$breaks', not '3.1\"+'"
  inventory="$work/new.ks3" save
  inventory="$work/new.ks3" expect "the new inventory's breaks" "SELECT Lrgebrk1 || Lrgebrk2 || Lrgebrk3 FROM InventoryArea" "0.00.00.0"
  stop
}

# Each case once, to keep the run short: the import's questions and the report's preview
# without a window manager, New Photo Series with its three dialogs under openbox (without
# a window manager too when openbox is not installed).
wm=none
species
if command -v openbox >/dev/null; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm_pid=$!
  wm=openbox
  sleep 1.5
  kill -0 "$wm_pid" 2>/dev/null || fail "openbox did not start"
fi
class_breaks
[ -n "${wm_pid:-}" ] && { kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null; }

[ $failures -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "ok"
