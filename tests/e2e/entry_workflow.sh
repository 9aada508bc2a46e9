#!/usr/bin/env bash
# An operator's session: the title box completes from titles.txt while
# Croatian letters are typed, Down writes the suggestion, Enter with the
# dropdown shown only closes it, the next Enter records. The play log, the
# history and the focus follow each entry; Esc closes the tool and the
# suggestion files hold the loaded lines and then the new ones, in the order
# in which the next start reads them.
source "$(dirname "$0")/lib/harness.bash"

cd "$E2E_WORK"
write_list titles.txt 'Moja domovina' 'Čaša vina' 'Moja mala'
write_list performers.txt 'Hrvatski band aid' 'Oliver Dragojević'

start_entry
type_text 'mo'
wait_for "the dropdown under the title box" dropdown_is shown
press Down
wait_for "Down to write the first suggestion" title_is 'Moja domovina'
press Return
wait_for "Enter to close the dropdown" dropdown_is hidden
log="$(play_log)"
expect_eq "records after Enter closed the dropdown" 0 "$(lines_in "$log")"

press Tab
wait_for "the performer box to have the focus" focus_is performer
type_text 'Đuro Šaš'
wait_for "the typed performer" performer_is 'Đuro Šaš'
dropdown_is hidden || fail "the dropdown shows for a performer nobody entered"
press Return
wait_for "the first record" lines_are "$log" 1
records_are "$log" ',100,201,200,"Moja domovina","Đuro Šaš","\\manually\entered\song.mp3"'
expect_eq "history row 0" "$(cp1250 'Moja domovina|Đuro Šaš')" "$(history_row 0)"
history | head -1 | grep -Eq '^[0-9]{2}:[0-9]{2}:[0-9]{2}\|' || fail "the history row has no time of day: $(history | head -1)"
wait_for "the focus back in the title box" focus_is title
expect_eq "selection after the entry" "0 13" "$(selection)"

# The selected title is typed over; lower-case č finds Čaša vina.
type_text 'ča'
wait_for "the dropdown for ča" dropdown_is shown
type_text 'j'
wait_for "the dropdown to hide for čaj" dropdown_is hidden
press Return
wait_for "the second record" lines_are "$log" 2
expect_eq "history, newest first" "$(cp1250 'čaj|Đuro Šaš')
$(cp1250 'Moja domovina|Đuro Šaš')" "$(history | cut -d'|' -f2-)"

press Escape
wait_exit
records_are "$log" \
  ',100,201,200,"Moja domovina","Đuro Šaš","\\manually\entered\song.mp3"' \
  ',100,201,200,"čaj","Đuro Šaš","\\manually\entered\song.mp3"' \
  ',100,201,202,"","",""'
list_is titles.txt 'Moja domovina' 'Čaša vina' 'Moja mala' 'čaj'
list_is performers.txt 'Hrvatski band aid' 'Oliver Dragojević' 'Đuro Šaš'

# The next start reads the files in their order and finds the new performer.
sleep 1.1
rm -f "$log"
start_entry
type_text 'Mo'
wait_for "the dropdown for Mo" dropdown_is shown
press Down Return Tab
type_text 'đ'
wait_for "the dropdown for đ" dropdown_is shown
press Down
wait_for "the performer taken from the dropdown" performer_is 'Đuro Šaš'
press Return Return
log="$(play_log)"
wait_for "the record of the second run" lines_are "$log" 1
wait_for "the focus in the title box" focus_is title
type_text 'Zvijezda'
press Return
wait_for "the second record of the second run" lines_are "$log" 2
press Escape
wait_exit
list_is titles.txt 'Moja domovina' 'Čaša vina' 'Moja mala' 'čaj' 'Zvijezda'
list_is performers.txt 'Hrvatski band aid' 'Oliver Dragojević' 'Đuro Šaš'
echo "PASS: entry workflow"
