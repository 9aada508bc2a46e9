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

expect_eq "play log" "$(entry_record 'Čaša vina' 'Đuro')
100,201,202,\"\",\"\",\"\"" "$(records "$log")"
expect_eq "titles.txt" "$(printf 'Moja domovina\r\n\xc8a\x9aa vina\r\n' | od -c)" "$(od -c < "$folder/titles.txt")"
expect_eq "performers.txt" "$(printf '\xd0uro\r\n' | od -c)" "$(od -c < "$folder/performers.txt")"
expect_eq "files beside the folder" "Glazba Čaša" "$(ls "$E2E_WORK")"
echo "PASS: a folder with Croatian letters"
