#!/usr/bin/env bash
# A text pasted into the title box with a line break in it: Windows'
# single-line edit lets a lone CR through, and the tool logs the entry as one
# line all the same, the break turned into a space in the record, the
# history and titles.txt.
source "$(dirname "$0")/lib/harness.bash"

cd "$E2E_WORK"
start_entry
probe clipboard 'a\rb'
press ctrl+v
# The probe's report drops CRs: "ab" is the pasted text.
wait_for "the pasted text in the title box" title_is 'ab'
press Return
log="$(play_log)"
wait_for "the record" lines_are "$log" 1
records_are "$log" ',100,201,200,"a b","","\\manually\entered\song.mp3"'
expect_eq "history row" "a b|" "$(history_row 0)"
press Escape
wait_exit
list_is titles.txt 'a b'
echo "PASS: pasted text"
