#!/usr/bin/env bash
# Matching without marks, chosen in the system menu and kept in entry.ini:
# with IgnoreMarks=1, "caj z" offers "Čaj za dvoje" and "slj" "Šljivci", and
# the record holds the marked letters; without the file nothing marked is
# offered for letters typed without marks; the menu item writes the file and
# a restart keeps the choice; a file that cannot be written is told and the
# choice holds all the same.
source "$(dirname "$0")/lib/harness.bash"
source "$(dirname "$0")/lib/typing.bash"

ini_is() { [ -f entry.ini ] && [ "$(tr -d '\r' < entry.ini)" = "$(printf '[Completion]\nIgnoreMarks=%s' "$1")" ]; }

# Switches the system menu's item over (Alt+Space, then its letter).
toggle_ignore_marks() {
  press alt+space
  wait_for "the system menu" menu_is shown
  press t
  wait_for "the system menu to close" menu_is hidden
}

# After a menu or a message box: the keys go to the title box again.
back_to_title() {
  refocus
  wait_for "the focus back in the title box" focus_is title
}

# Types "caj " (offering "Caj i kava" either way), then "z": with marks
# ignored "Čaj za dvoje" is offered, without them nothing.
type_caj_z() {
  press ctrl+a
  type_into title 'caj '
  wait_for "the dropdown for caj" dropdown_is shown
  type_into title 'z' 'caj '
  if [ "$1" = offered ]; then
    wait_for "the dropdown offering Čaj za dvoje" dropdown_is shown
    press Down
    wait_for "Down to write the offer" title_is 'Čaj za dvoje'
  else
    wait_for "the dropdown to close for caj z" dropdown_is hidden
  fi
}

cd "$E2E_WORK"
write_list titles.txt 'Čaj za dvoje' 'Caj i kava'
write_list performers.txt 'Šljivci'
printf '[Completion]\r\nIgnoreMarks=1\r\n' > entry.ini

# On from the file: offers with marks for letters typed without them.
start_entry
type_caj_z offered
press Return Tab
wait_for "the performer box to have the focus" focus_is performer
type_into performer 'slj'
wait_for "the dropdown offering Šljivci" dropdown_is shown
press Down
wait_for "Down to write Šljivci" performer_is 'Šljivci'
press Return Return
log="$(play_log)"
wait_for "the record" lines_are "$log" 1
records_are "$log" ',100,201,200,"Čaj za dvoje","Šljivci","\\manually\entered\song.mp3"'
press Escape
wait_exit

# Without the file: off. The menu item switches it on and writes the file.
rm entry.ini "$log"
sleep 1.1
start_entry
type_caj_z 'not offered'
toggle_ignore_marks
wait_for "entry.ini to hold the choice" ini_is 1
back_to_title
type_caj_z offered
press Escape Escape
wait_exit

# A restart keeps the choice; switched off again, the file says so.
sleep 1.1
start_entry
type_caj_z offered
press Escape
toggle_ignore_marks
wait_for "entry.ini to hold the choice" ini_is 0
back_to_title
type_caj_z 'not offered'
press Escape
wait_exit

# A file that cannot be written: the message names it, the choice holds.
rm entry.ini
mkdir entry.ini
sleep 1.1
start_entry
toggle_ignore_marks
wait_for "the message about entry.ini" messagebox_shown
text="$(probe_get messagebox)"
[[ "$text" == *"$(cp1250 'nije moguće spremiti: ')"*'\entry.ini |'* ]] || fail "the message does not name entry.ini: [$text]"
probe dismiss
wait_for "the message box to close" no_messagebox
back_to_title
type_caj_z offered
press Escape Escape
wait_exit
echo "PASS: matching without marks, chosen in the system menu"
