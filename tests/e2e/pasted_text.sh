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
expect_eq "the record's bytes" "$(printf '%s\r\n' "$(entry_record 'a b' '')" | od -c)" "$(cut -b21- "$log" | od -c)"
expect_eq "history row" "a b|" "$(history_row 0)"
press Escape
wait_exit
expect_eq "titles.txt" "$(printf 'a b\r\n' | od -c)" "$(od -c < titles.txt)"
echo "PASS: pasted text"
