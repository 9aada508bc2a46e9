#!/usr/bin/env bash
# The tool killed (as a crash, a kill or a power cut would end it) right
# after an entry returned (its history row shows; the record is written
# before the lists' journals), and again right after a Shift+Delete: the
# next start offers the entry's new title and performer and no longer
# offers the removed title, and its close puts both lists right, each text
# once. The first start after a kill is the one Windows makes after a
# restart for updates: in another folder, with the tool's folder on its
# command line; at the end, such a restart whose folder is not there.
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
wait_for "the history row" rows_are 1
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

# A restart for updates before the network share it works in is connected
# (a folder that is not there stands for it): the tool waits a while, then
# says so and asks, and never starts in the folder it was started from.
# Cancel ends it; Retry, once the folder is there, starts it in the folder.
share="$E2E_WORK/share"
elsewhere="$E2E_WORK/elsewhere"
mkdir "$elsewhere"
restart_without_share() {
  (cd "$elsewhere" && exec "$WINE" "$ENTRY_EXE" /folder "Z:${share//\//\\}" >>"$E2E_WINE_LOG" 2>&1) &
  e2e_entry_pid=$!
  E2E_TIMEOUT="$E2E_START_TIMEOUT" wait_for "the message about the folder" messagebox_shown
  local text
  text="$(probe_get messagebox)"
  [[ "$text" == "$(cp1250 'Mapu nije moguće otvoriti: ')Z:${share//\//\\} | "?* ]] ||
    fail "message box text for a folder that is not there: [$text]"
}
restart_without_share
probe dismiss cancel
wait_exit
restart_without_share
mkdir "$share"
probe dismiss retry
await_window
press Escape
wait_exit
play_log "$share" >/dev/null
[ -z "$(ls -A "$elsewhere")" ] || fail "the tool wrote in another folder: $(ls -A "$elsewhere")"
echo "PASS: killed and started again"
