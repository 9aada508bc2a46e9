#!/usr/bin/env bash
# Enter records an entry from each of the four tab stops (title box,
# performer box, button, history list), and so does a click on the button;
# each time the focus goes back to the title box. Esc with the dropdown
# shown only closes the dropdown; the next Esc closes the tool.
source "$(dirname "$0")/lib/harness.bash"

cd "$E2E_WORK"
start_entry
type_text 'a'
log="$(play_log)"

entries=0
for tabs in 0 1 2 3; do
  for ((i = 0; i < tabs; i++)); do press Tab; done
  case $tabs in
    1) wait_for "the performer box" focus_is performer ;;
    2) wait_for "the button" focus_is button ;;
    3) wait_for "the history list" focus_is history ;;
  esac
  press Return
  entries=$((entries + 1))
  wait_for "record $entries (Enter after $tabs tabs)" lines_are "$log" $entries
  wait_for "the focus back in the title box" focus_is title
done

read -r bx by <<< "$(probe_get button)"
xdo mousemove "$bx" "$by" click 1
wait_for "the record of the click" lines_are "$log" 5
wait_for "the focus back in the title box after the click" focus_is title
expect_eq "history rows" 5 "$(history | wc -l)"

# The first entry put "a" into the search list: typing it shows the dropdown.
type_text 'a'
wait_for "the dropdown" dropdown_is shown
press Escape
wait_for "Esc to close the dropdown" dropdown_is hidden
sleep 0.5
kill -0 "$e2e_entry_pid" 2>/dev/null || fail "Esc with the dropdown shown closed the tool"
press Escape
wait_exit
entry=',100,201,200,"a","","\\manually\entered\song.mp3"'
records_are "$log" "$entry" "$entry" "$entry" "$entry" "$entry" ',100,201,202,"","",""'
echo "PASS: tab stops"
