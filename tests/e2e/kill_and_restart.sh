#!/usr/bin/env bash
# The tool killed (as a crash, a kill or a power cut would end it) right
# after an entry, and again right after a Shift+Delete: the next start
# offers the entry's new title and performer and no longer offers the
# removed title, and its close puts both lists right, each text once. The
# first start after a kill is the one Windows makes after a restart for
# updates: in another folder, with the tool's folder on its command line.
source "$(dirname "$0")/lib/harness.bash"

kill_entry() {
  kill -9 "$e2e_entry_pid"
  wait_exit
}
offers() { probe offers | sed -n 's/^offer: //p'; }
offers_are() { [ "$(offers)" = "$(cp1250 "$1")" ]; }

cd "$E2E_WORK"
write_list titles.txt 'Stari naslov' 'Pogrešan naslov'
: > performers.txt
start_entry
type_text 'Novi naslov'
press Tab
type_text 'Novi izvođač'
press Return
log="$(play_log)"
wait_for "the record" lines_are "$log" 1
kill_entry

start_entry / /folder "Z:${E2E_WORK//\//\\}"
type_text 'Novi'
wait_for "the new title offered" offers_are 'Novi naslov'
press Tab
wait_for "the performer box to have the focus" focus_is performer
type_text 'No'
wait_for "the new performer offered" offers_are 'Novi izvođač'
press Escape shift+Tab
wait_for "the title box to have the focus" focus_is title
press ctrl+a
type_text 'Pog'
wait_for "the dropdown for Pog" dropdown_is shown
press Down
wait_for "Down to write the offer" title_is 'Pogrešan naslov'
press shift+Delete
wait_for "the typed text to come back" title_is 'Pog'
kill_entry

start_entry
type_text 'Po'
wait_for "the typed text" title_is 'Po'
dropdown_is hidden || fail "the removed title is offered after the kill: $(offers)"
press ctrl+a BackSpace
type_text 'S'
wait_for "the old title offered" offers_are 'Stari naslov'
press Escape Escape
wait_exit
expect_eq "titles.txt" "$(printf 'Stari naslov\r\nNovi naslov\r\n' | od -c)" "$(od -c < titles.txt)"
expect_eq "performers.txt" "$( (cp1250 'Novi izvođač'; printf '\r\n') | od -c)" "$(od -c < performers.txt)"
echo "PASS: killed and started again"
