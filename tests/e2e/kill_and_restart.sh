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

cd "$E2E_WORK"
write_list titles.txt 'Stari naslov' 'Pogrešan naslov'
: > performers.txt
start_entry
enter_song 'Novi naslov' 'Novi izvođač'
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
remove_first_offer 'Pog' 'Pogrešan naslov'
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
list_is titles.txt 'Stari naslov' 'Novi naslov'
list_is performers.txt 'Novi izvođač'
echo "PASS: killed and started again"
