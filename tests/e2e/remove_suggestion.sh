#!/usr/bin/env bash
# A title typed wrong once is removed for good: arrow down to it, Shift+Delete
# takes it out of the offers and gives the typed text back, Esc closes the
# tool, and after a restart it is neither offered nor in titles.txt. The
# right spelling stays, and Shift+Delete without a highlighted row cuts.
source "$(dirname "$0")/lib/harness.bash"

# End writes the last offer for the typed text into the box. The wrong
# spelling sorts after the right one, so while it is offered it is the last.
last_offer_is() {
  local typed
  typed="$(probe_get title)"
  press End
  wait_for "End to write the last offer" title_differs_from "$typed"
  [ "$(probe_get title)" = "$(cp1250 "$1")" ]
}
title_differs_from() { [ "$(probe_get title)" != "$1" ]; }

cd "$E2E_WORK"
write_list titles.txt 'Moja domovina' 'Moja domovnia' 'Moja mala' 'Moja domovnia'

start_entry
type_text 'Moja do'
wait_for "the dropdown for Moja do" dropdown_is shown
press Down Down
wait_for "Down Down to write the wrong title" title_is 'Moja domovnia'
press shift+Delete
wait_for "the typed text to come back" title_is 'Moja do'
wait_for "the dropdown to show the other match" dropdown_is shown
last_offer_is 'Moja domovina' || fail "the wrong title is still offered: [$(probe_get title)]"
press Escape
wait_for "Esc to close the dropdown" dropdown_is hidden

# No highlighted row: Shift+Delete is the box's own cut.
press ctrl+a shift+Delete
wait_for "Shift+Delete to cut the selected text" title_is ''
press Escape
wait_exit
list_is titles.txt 'Moja domovina' 'Moja mala'
records_are "$(play_log)" ',100,201,202,"","",""'

sleep 1.1
start_entry
type_text 'Moja do'
wait_for "the dropdown after the restart" dropdown_is shown
last_offer_is 'Moja domovina' || fail "after the restart the wrong title is offered: [$(probe_get title)]"
press Escape Escape
wait_exit
list_is titles.txt 'Moja domovina' 'Moja mala'
echo "PASS: remove a suggestion"
