#!/usr/bin/env bash
# Correcting from the history with the keyboard alone: the older of two
# entries gets another performer through F2 and Enter, keeping its
# timestamp; Delete asks, "Ne" (the default) keeps the newer one and "Da"
# takes it out of the log and the history. Esc while correcting gives the
# boxes back and leaves the tool open; the next Esc closes it. The trail
# holds both original lines, and the next start shows the corrected row.
source "$(dirname "$0")/lib/harness.bash"

cd "$E2E_WORK"
: > titles.txt
: > performers.txt
enter_is() { [ "$(probe_get enter)" = "$(cp1250 "$1")" ]; }
selected_is() { [ "$(probe_get selected)" = "$1" ]; }
rows_now() { history | cut -d'|' -f2-; }

start_entry
enter_song 'Prva pjesma' 'Krivi izvođač'
log="$(play_log)"
wait_for "the first record" lines_are "$log" 1
wait_for "the focus back in the title box" focus_is title
enter_song 'Druga pjesma' 'Netko'
wait_for "the second record" lines_are "$log" 2
wait_for "the focus back in the title box" focus_is title
first="$(sed -n 1p "$log" | tr -d '\r')"
second="$(sed -n 2p "$log" | tr -d '\r')"

# The history is the fourth tab stop; End selects its last row, the older entry.
press Tab Tab Tab
wait_for "the history to have the focus" focus_is history
press End
wait_for "the older row selected" selected_is 1
press F2
wait_for "the row's title in the box" title_is 'Prva pjesma'
wait_for "the button to say it corrects" enter_is 'Ispravi zapis (ENTER)'
performer_is 'Krivi izvođač' || fail "the row's performer is not in its box"
focus_is title || fail "the title box has no focus while correcting"
expect_eq "the title selected" "0 11" "$(selection)"
expect_eq "the row still marked" 1 "$(probe_get selected)"
press Tab
type_text 'Pravi izvođač'
wait_for "the new performer" performer_is 'Pravi izvođač'
press Return
wait_for "the corrected row" eval '[ "$(history_row 1)" = "$(cp1250 "Prva pjesma|Pravi izvođač")" ]'
wait_for "the button's own text back" enter_is 'Unesi u evidenciju (ENTER)'
expect_eq "records" 2 "$(lines_in "$log")"
expect_eq "the corrected record" "${first:0:19}$(cp1250 ',100,201,200,"Prva pjesma","Pravi izvođač","\\manually\entered\song.mp3"')" \
  "$(sed -n 1p "$log" | tr -d '\r')"
expect_eq "the other record" "$second" "$(sed -n 2p "$log" | tr -d '\r')"
corrected="$(sed -n 1p "$log" | tr -d '\r')"

# Delete on the newer row: "Ne" is the default and keeps it.
press Tab Tab Tab
wait_for "the history to have the focus" focus_is history
press Home
wait_for "the newer row selected" selected_is 0
press Delete
wait_for "the question" messagebox_shown
expect_eq "the question" "$(cp1250 "Obrisati zapis ${second:11:8} „Druga pjesma“ – „Netko“ iz dnevnika emitiranja?")" \
  "$(probe_get messagebox)"
expect_eq "its answers" "Da|Ne*" "$(probe_get answers | tr -d '&')"
press Return
wait_for "the question to close" no_messagebox
expect_eq "rows after Ne" 2 "$(history | wc -l)"
expect_eq "the older record after Ne" "$corrected" "$(sed -n 1p "$log" | tr -d '\r')"
expect_eq "the newer record after Ne" "$second" "$(sed -n 2p "$log" | tr -d '\r')"

focus_window
wait_for "the focus back in the history" focus_is history
press Delete
wait_for "the question again" messagebox_shown
press shift+Tab Return
wait_for "the newer row gone" eval '[ "$(history | wc -l)" = 1 ]'
focus_window
expect_eq "records after Da" 1 "$(lines_in "$log")"
expect_eq "the row left" "$(cp1250 'Prva pjesma|Pravi izvođač')" "$(history_row 0)"

# Esc while correcting gives the boxes back and leaves the tool open.
wait_for "the focus still in the history" focus_is history
press Home F2
wait_for "correcting" enter_is 'Ispravi zapis (ENTER)'
title_is 'Prva pjesma' || fail "the row's title is not in its box"
press Escape
wait_for "correcting to end" enter_is 'Unesi u evidenciju (ENTER)'
wait_for "the boxes' texts back" title_is 'Druga pjesma'
performer_is 'Netko' || fail "the performer box did not get its text back"
find_window || fail "Esc while correcting closed the tool"
expect_eq "records after Esc" 1 "$(lines_in "$log")"
press Escape
wait_exit
expect_eq "records at the close" 2 "$(lines_in "$log")"
records_are "$log" ',100,201,200,"Prva pjesma","Pravi izvođač","\\manually\entered\song.mp3"' ',100,201,202,"","",""'
[ "${first:0:19}" = "$(head -c 19 "$log")" ] || fail "the corrected record lost its timestamp"

trail="$(tr -d '\r' < corrections.txt)"
expect_eq "trail lines" 2 "$(wc -l <<<"$trail")"
name="$(basename "$log")"
[ "$(sed -n 1p <<<"$trail" | cut -f2-3)" = "$name	$first" ] || fail "trail line 1: $(sed -n 1p <<<"$trail")"
[ "$(sed -n 2p <<<"$trail" | cut -f2-)" = "$name	$second	obrisan" ] || fail "trail line 2: $(sed -n 2p <<<"$trail")"
list_is titles.txt 'Prva pjesma' 'Druga pjesma'
list_is performers.txt 'Krivi izvođač' 'Netko' 'Pravi izvođač'

start_entry
wait_for "today's corrected row after a restart" eval '[ "$(history_row 0)" = "$(cp1250 "Prva pjesma|Pravi izvođač")" ]'
press Escape
wait_exit
echo "PASS: correct entry"
