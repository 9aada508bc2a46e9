#!/usr/bin/env bash
# Remakes the pictures of the README and of docs/upute.md from the real tool
# under Wine, on a desktop of their own (a private Xvfb, as the end-to-end
# tests have), in the data folder that the package makes by default: two
# entries typed into the history, then "Moj" in the title box and Down until
# "Moja domovina" is highlighted. docs/dialog.png is the dialog with the
# dropdown open, docs/dropdown.png the box and its dropdown, docs/about.png
# the system menu's "O programu…", docs/correcting.png the dialog while the
# older entry is corrected (F2 in the history). Build the windows preset first; the
# tests do not run it.
#   bash scripts/screenshots.sh [build/windows/app/entry.exe]
source "$(dirname "$0")/../tests/e2e/lib/harness.bash" "${1:-}"
docs="$E2E_ROOT/docs"

# A part of the screen (width height x y) as a PNG of 256 colours at most.
shoot() {
  local file="$1" w="$2" h="$3" x="$4" y="$5"
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "png8:$file" || fail "could not take $file"
  echo "wrote $file (${w}x${h})"
}
visible_windows() { xdo search --onlyvisible --name '' 2>/dev/null | sort; }

folder="$WINEPREFIX/drive_c/users/Public/Documents/Ručni unos pjesama"
mkdir -p "$folder"
cd "$folder"
write_list titles.txt 'Moj dragi' 'Moja Dalmacija' 'Moja domovina' 'Moja ljubav' 'Moja mala' \
  'Moja zemlja' 'Moje selo' 'Morska vila' 'Moj čovječe' 'Moja prva ljubav' 'Moja ruka' 'Mojoj majci' 'Čaša vina'
write_list performers.txt 'Hrvatski band aid' 'Oliver Dragojević'
# The desktop round the dialog in a colour of its own, not black.
xsetroot -solid '#2a6b94' || fail "could not colour the desktop"
start_entry "$folder"

# An entry typed whole: a dropdown that shows for it is closed first.
enter() {
  local title="$1" performer="$2"
  type_text "$title"
  wait_for "the title $title" title_is "$title"
  if dropdown_is shown; then press Escape; fi
  wait_for "the title's dropdown to close" dropdown_is hidden
  press Tab
  wait_for "the performer box" focus_is performer
  type_text "$performer"
  wait_for "the performer $performer" performer_is "$performer"
  if dropdown_is shown; then press Escape; fi
  wait_for "the performer's dropdown to close" dropdown_is hidden
  press Return
  wait_for "the focus back in the title box" focus_is title
}
enter 'Čaša vina' 'Oliver Dragojević'
enter 'Moja domovina' 'Hrvatski band aid'
wait_for "two rows in the history" rows_are 2

before="$(visible_windows)"
type_text 'Moj'
wait_for "the dropdown" dropdown_is shown
for _ in $(seq 10); do
  title_is 'Moja domovina' && break
  press Down
done
wait_for "Moja domovina highlighted" title_is 'Moja domovina'
dropdown="$(comm -13 <(echo "$before") <(visible_windows) | head -1)"
[ -n "$dropdown" ] || fail "the dropdown's window was not found"

eval "$(xdo getwindowgeometry --shell "$E2E_WINDOW")"
# The dialog with a band of the desktop round it.
shoot "$docs/dialog.png" $((WIDTH + 108)) $((HEIGHT + 78)) $((X - 54)) $((Y - 38))
eval "$(xdo getwindowgeometry --shell "$dropdown")"
# The dropdown and the box above it.
shoot "$docs/dropdown.png" $((WIDTH + 12)) $((HEIGHT + 34)) $((X - 6)) $((Y - 28))

press Escape
wait_for "the dropdown to close" dropdown_is hidden

# "O programu…", the system menu's last item, and its message box.
before="$(visible_windows)"
press alt+space
wait_for "the system menu" menu_is shown
press Up Return
wait_for "the message box of O programu" messagebox_shown
box="$(comm -13 <(echo "$before") <(visible_windows) | head -1)"
[ -n "$box" ] || fail "the message box's window was not found"
eval "$(xdo getwindowgeometry --shell "$box")"
# The box alone (the dialog is behind it), framed in the desktop's colour.
shoot "$docs/about.png" "$WIDTH" "$HEIGHT" "$X" "$Y"
convert "$docs/about.png" -bordercolor '#2a6b94' -border 12 "png8:$docs/about.png" || fail "could not frame about.png"
probe dismiss
wait_for "the message box to close" no_messagebox
refocus

# Correcting: the history (the fourth tab stop), its older row, F2.
wait_for "the focus back in the title box" focus_is title
press Tab Tab Tab
wait_for "the history" focus_is history
press End F2
wait_for "correcting" eval '[ "$(probe_get enter)" = "Ispravi zapis (ENTER)" ]'
wait_for "the row's title in the box" title_is 'Čaša vina'
eval "$(xdo getwindowgeometry --shell "$E2E_WINDOW")"
shoot "$docs/correcting.png" $((WIDTH + 108)) $((HEIGHT + 78)) $((X - 54)) $((Y - 38))
press Escape
wait_for "correcting to end" eval '[ "$(probe_get enter)" = "Unesi u evidenciju (ENTER)" ]'
press Escape
wait_exit
