#!/usr/bin/env bash
# The tool started in a folder whose name has Croatian letters, as operators'
# folders have: the offers come from that folder's titles.txt, and the play
# log and both lists are written there, nowhere else.
source "$(dirname "$0")/lib/harness.bash"

folder="$E2E_WORK/Glazba Čaša"
mkdir "$folder"
write_list "$folder/titles.txt" 'Moja domovina' 'Čaša vina'

start_entry "$folder"
type_text 'ča'
wait_for "the dropdown offering the folder's title" dropdown_is shown
press Down
wait_for "Down to write the title from the folder" title_is 'Čaša vina'
press Return Tab
type_text 'Đuro'
press Return
log="$(play_log "$folder")"
wait_for "the record" lines_are "$log" 1
press Escape
wait_exit

records_are "$log" ',100,201,200,"Čaša vina","Đuro","\\manually\entered\song.mp3"' ',100,201,202,"","",""'
list_is "$folder/titles.txt" 'Moja domovina' 'Čaša vina'
list_is "$folder/performers.txt" 'Đuro'
expect_eq "files beside the folder" "Glazba Čaša" "$(ls "$E2E_WORK")"
echo "PASS: a folder with Croatian letters"
