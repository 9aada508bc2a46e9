#!/usr/bin/env bash
# A title typed wrong once is removed for good: arrow down to it, Shift+Delete
# takes it out of the offers and gives the typed text back, Esc closes the
# tool, and after a restart it is neither offered nor in titles.txt. The
# right spelling stays, and Shift+Delete without a highlighted row cuts.
source "$(dirname "$0")/lib/harness.bash"

cd "$E2E_WORK"
write_list titles.txt 'Moja domovina' 'Moja domovnia' 'Moja mala' 'Moja domovnia'

start_entry
type_text 'Moja do'
wait_for "the dropdown for Moja do" dropdown_is shown
press Down Down
title_is 'Moja domovnia' || fail "Down Down did not write the wrong title: [$(probe_get title)]"
press shift+Delete
title_is 'Moja do' || fail "the typed text did not come back: [$(probe_get title)]"
dropdown_is shown || fail "the dropdown did not show the other match"
press Down Down
title_is 'Moja domovina' || fail "the wrong title is still offered: [$(probe_get title)]"
press Escape
wait_for "Esc to close the dropdown" dropdown_is hidden

# No highlighted row: Shift+Delete is the box's own cut.
press ctrl+a shift+Delete
title_is '' || fail "Shift+Delete did not cut the selected text: [$(probe_get title)]"
press Escape
wait_exit
expect_eq "titles.txt" "$(printf 'Moja domovina\r\nMoja mala\r\n' | od -c)" "$(od -c < titles.txt)"
expect_eq "play log" "$(closing_record)" "$(records "$(play_log)")"

sleep 1.1
start_entry
type_text 'Moja do'
wait_for "the dropdown after the restart" dropdown_is shown
press Down Down
title_is 'Moja domovina' || fail "after the restart the wrong title is offered: [$(probe_get title)]"
press Escape Escape
wait_exit
expect_eq "titles.txt after the restart" "$(printf 'Moja domovina\r\nMoja mala\r\n' | od -c)" "$(od -c < titles.txt)"
echo "PASS: remove a suggestion"
