#!/usr/bin/env bash
# The Windows session ends with the tool open, as at the end of a shift or a
# restart for updates: the tool saves what the session changed before the
# session is gone, as Esc would. A new title and performer and a title
# removed with Shift+Delete reach the lists, and the play log ends with its
# closing record, whether the session ends as a log-off does or as a
# shutdown, which kills what is left. What could not be saved then is shown
# at the next start in that folder.
source "$(dirname "$0")/lib/harness.bash"

cd "$E2E_WORK"

# One session: an entry with new texts and a removal, then the session ends
# with wineboot's arguments. With READ_ONLY_TITLES=1 titles.txt may not be
# written.
session_ending_with() {
  write_list titles.txt 'Stari naslov' 'Pogrešan naslov'
  [ "${READ_ONLY_TITLES:-0}" = 0 ] || chmod a-w titles.txt
  : > performers.txt
  start_entry
  enter_song 'Novi naslov' 'Novi izvođač'
  wait_for "the history row" rows_are 1
  wait_for "the focus back in the title box" focus_is title
  remove_first_offer 'Pog' 'Pogrešan naslov'
  "$WINE" wineboot "$@" >>"$E2E_WINE_LOG" 2>&1
  wait_exit
}

for ending in "--end-session" "--end-session --force --kill --shutdown"; do
  # shellcheck disable=SC2086
  session_ending_with $ending
  list_is titles.txt 'Stari naslov' 'Novi naslov'
  list_is performers.txt 'Novi izvođač'
  log="$(play_log)"
  records_are "$log" ',100,201,200,"Novi naslov","Novi izvođač","\\manually\entered\song.mp3"' ',100,201,202,"","",""'
  rm -f "$log"
done

# A list that cannot be written when the session ends: nothing can be shown
# then; the next start in the folder says what went wrong, and when.
READ_ONLY_TITLES=1 session_ending_with --end-session --force --kill --shutdown
[ -e entry.messages ] || fail "nothing was kept for the next start"
rm -f QV*.log
launch_entry
wait_for "the message box at start" messagebox_shown
text="$(probe_get messagebox)"
intro="$(cp1250 'Pri odjavi ili isključivanju računala (')"
said="$(cp1250 ') program je javio: | Popis nije moguće spremiti: ')"
kept="$(cp1250 'Promjene popisa sačuvane su u ')"
later="$(cp1250 ' i bit će upisane u popis čim ga bude moguće spremiti.')"
[[ "$text" == "$intro"*"$said"Z:*'\titles.txt | '?*' | '"$kept"Z:*'\titles.txt.journal'"$later" ]] ||
  fail "message box text at the next start: [$text]"
probe dismiss
wait_for "the message box to close" no_messagebox
[ ! -e entry.messages ] || fail "entry.messages is still there after it was shown"
# Writable again: the close merges what the journal kept.
chmod u+w titles.txt
refocus
press Escape
wait_exit
list_is titles.txt 'Stari naslov' 'Novi naslov'
echo "PASS: session end"
