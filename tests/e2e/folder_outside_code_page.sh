#!/usr/bin/env bash
# The tool started in a folder whose name code page 1250 cannot hold, as a
# user folder named in Chinese: the files are read and written there all
# the same, and a message names the folder as well as the code page can,
# with '?' for each character it cannot hold.
source "$(dirname "$0")/lib/harness.bash"
source "$(dirname "$0")/lib/typing.bash"

folder="$E2E_WORK/Glazba 音乐"
mkdir "$folder"
write_list "$folder/titles.txt" 'Čaša vina'
# A list that cannot be read (a folder in its place) brings a message with its path.
mkdir "$folder/performers.txt"

launch_entry "$folder"
wait_for "the message about performers.txt" messagebox_shown
text="$(probe_get messagebox)"
[[ "$text" == "$(cp1250 'Popis nije moguće pročitati: ')"Z:*'\Glazba ??\performers.txt | '* ]] ||
  fail "the message does not name the folder: [$text]"
probe dismiss
wait_for "the message box to close" no_messagebox
refocus
wait_for "the focus in the title box" focus_is title
type_into title 'ča'
wait_for "the dropdown offering the folder's title" dropdown_is shown
press Escape
type_into title 'j' 'ča'
press Tab
type_into performer 'Đuro'
press Return
log="$(play_log "$folder")"
wait_for "the record" lines_are "$log" 1
press Escape
wait_for "the message about performers.txt at close" messagebox_shown
probe dismiss
wait_exit

records_are "$log" ',100,201,200,"čaj","Đuro","\\manually\entered\song.mp3"' ',100,201,202,"","",""'
list_is "$folder/titles.txt" 'Čaša vina' 'čaj'
journal_is "$folder/performers.txt" '+Đuro'
expect_eq "files beside the folder" "Glazba 音乐" "$(ls "$E2E_WORK")"
echo "PASS: a folder whose name code page 1250 cannot hold"
