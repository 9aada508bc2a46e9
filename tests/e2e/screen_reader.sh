#!/usr/bin/env bash
# One entry typed with the keyboard alone, heard as a screen reader hears it:
# a second program takes the tool's events from outside (the probe's
# "listen": an out-of-context event hook, and each event's object asked
# through Active Accessibility across the processes) while the keys go in,
# and the probe's "access" reads the names a screen reader reads: each box's
# label, the history's headings, the dropdown's list and its highlighted row.
source "$(dirname "$0")/lib/harness.bash"

cd "$E2E_WORK"
write_list titles.txt 'Moja domovina' 'Čaša vina' 'Moja mala' 'Moje more'
write_list performers.txt 'Hrvatski band aid' 'Oliver Dragojević'

start_entry
events="$E2E_WORK/events.txt"
(cd "$E2E_WORK" && exec "$WINE" "$PROBE_EXE" listen >"$events" 2>/dev/null) &
listener=$!
heard() { tr -d '\r' <"$events" | sed -n 's/^event: //p'; }
heard_last_is() { [ "$(heard | tail -1)" = "$(cp1250 "$1")" ]; }
wait_for "the probe to listen" grep -q listening "$events"

access="$(probe access)"
for line in 'label: title "Naziv skladbe:"' 'label: performer "Izvođač:"' \
  'headings: Vrijeme|Naziv|Izvođač' 'list: "Naziv skladbe" 0 hidden' 'list: "Izvođač" 0 hidden'; do
  grep -qxF "$(cp1250 "$line")" <<<"$access" || fail "a screen reader does not find '$line' in: $access"
done

type_text 'mo'
wait_for "the dropdown's showing heard" heard_last_is 'show list "Naziv skladbe"'
press Down Down
wait_for "the second offer heard" heard_last_is 'focus list item "Moja mala"'
access="$(probe access)"
for line in 'list: "Naziv skladbe" 3 shown' 'offer: "Moja mala" selected focused'; do
  grep -qxF "$line" <<<"$access" || fail "a screen reader does not find '$line' in: $access"
done
press Return
wait_for "the dropdown's hiding heard" heard_last_is 'hide list "Naziv skladbe"'
press Tab
wait_for "the performer box's focus heard" heard_last_is 'focus text "Izvođač:"'
type_text 'Ol'
wait_for "the performer's dropdown heard" heard_last_is 'show list "Izvođač"'
press Return
wait_for "its hiding heard" heard_last_is 'hide list "Izvođač"'
press Return
wait_for "the title box's focus heard after the entry" heard_last_is 'focus text "Naziv skladbe:"'
expect_eq "history row 0" "Moja mala|Ol" "$(history_row 0)"

press Escape
wait_exit
listener_ended() { ! kill -0 "$listener" 2>/dev/null; }
wait_for "the probe to stop listening with the tool" listener_ended
expect_eq "what a screen reader hears, in order" "$(cp1250 'show list "Naziv skladbe"
selection list item "Moja domovina"
focus list item "Moja domovina"
selection list item "Moja mala"
focus list item "Moja mala"
hide list "Naziv skladbe"
focus text "Izvođač:"
show list "Izvođač"
hide list "Izvođač"
focus text "Naziv skladbe:"')" "$(heard)"
echo "PASS: screen_reader"
