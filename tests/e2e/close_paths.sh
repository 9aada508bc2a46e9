#!/usr/bin/env bash
# Every way of closing the tool saves as Esc does: Esc, Alt+F4, the title
# bar's close button and the taskbar's Close (both the system command Close,
# which the probe sends: Wine on a desktop without a window manager draws no
# title bar to click), a WM_CLOSE that another program sends, and the
# Restart Manager closing programs for an installer (the end of the session
# for the tool alone, after which Windows does not end the process: the
# tool ends itself). Each time the new title reaches titles.txt and the
# play log ends with its closing record. A session end that is cancelled
# (WM_ENDSESSION with FALSE) before the entry closes nothing: the entry
# comes before the closing record, and its title reaches the list.
source "$(dirname "$0")/lib/harness.bash"

cd "$E2E_WORK"
: > performers.txt
for way in Escape alt+F4 'probe sysclose' 'probe close' 'probe endsession'; do
  write_list titles.txt 'Stari naslov'
  start_entry
  if [ "$way" = 'probe endsession' ]; then
    probe endsession cancelled
  fi
  type_text "Novi $way"
  wait_for "the typed title" title_is "Novi $way"
  press Return
  log="$(play_log)"
  wait_for "the record" lines_are "$log" 1
  case "$way" in
  probe*) $way ;;
  *) press "$way" ;;
  esac
  wait_exit
  list_is titles.txt 'Stari naslov' "Novi $way"
  records_are "$log" ",100,201,200,\"Novi $way\",\"\",\"\\\\manually\\entered\\song.mp3\"" ',100,201,202,"","",""'
  rm -f "$log"
done
echo "PASS: every way of closing saves"
