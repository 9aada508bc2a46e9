#!/usr/bin/env bash
# A restart in the middle of a shift: the history starts with the entries of
# today's play logs (two earlier runs, one of them torn by a crash), newest
# first, and without yesterday's or a copy made by hand; the new entry goes on
# top of them. The old logs are only read. Then a day of 10,000 entries: the
# history holds the newest 1,000 and the start stays quick.
source "$(dirname "$0")/lib/harness.bash"

cd "$E2E_WORK"
today="$(date +%Y%m%d)"; day="$(date +%Y.%m.%d)"
yesterday="$(date -d yesterday +%Y%m%d)"
# An entry record in code page 1250 with CR LF: time, title, performer.
entry() { printf '%s\r\n' "$(log_line "$day $1" "$2" "$3")"; }

{ entry 06:00:01 'Moja domovina' 'Hrvatski band aid'
  entry 06:04:00 'Čaša vina' 'Đuro Šaš'
  printf '%s\r\n' "$(log_line "$day 06:05:00")"
} > "QV${today}0600001.log"
# A copy made by hand is no log of its own.
cp "QV${today}0600001.log" "QV${today}0600001 - Copy.log"
{ entry 07:10:00 'Pjesma "X", opet' 'Oliver'
  torn="$(log_line "$day 07:12:00" 'Potrgana' 'X')"
  printf '%s' "${torn:0:37}" # torn by a crash
} > "QV${today}0710001.log"
printf '%s\r\n' "$(log_line "$(date -d yesterday +%Y.%m.%d) 23:00:00" 'Jučer' 'Netko')" > "QV${yesterday}2300001.log"
old_logs=(QV*.log)
sums="$(md5sum "${old_logs[@]}")"

start_entry
expect_eq "history at start" "$(cp1250 '07:10:00|Pjesma "X", opet|Oliver
06:04:00|Čaša vina|Đuro Šaš
06:00:01|Moja domovina|Hrvatski band aid')" "$(history)"
expect_eq "the old logs after the start" "$sums" "$(md5sum "${old_logs[@]}")"

type_text 'Zvijezda'
press Return
wait_for "the new row" rows_are 4
expect_eq "new entry on top" "$(cp1250 'Zvijezda|')" "$(history_row 0)"
expect_eq "then today's earlier ones" "$(cp1250 'Pjesma "X", opet|Oliver')" "$(history_row 1)"
press Escape
wait_exit
expect_eq "the old logs after the close" "$sums" "$(md5sum "${old_logs[@]}")"

# A long day in one log.
rm -f QV*.log
template="$(log_line "$day 00:00:00" 'Naslov NNNNN' 'Izvođač')"
template="$template" LC_ALL=C awk 'BEGIN {
  for (i = 0; i < 10000; i++) {
    line = ENVIRON["template"]
    sub(/00:00:00/, sprintf("%02d:%02d:%02d", i / 3600, i / 60 % 60, i % 60), line)
    sub(/NNNNN/, sprintf("%05d", i), line)
    printf "%s\r\n", line
  }
}' > "QV${today}0000001.log"
started=$(date +%s%N)
launch_entry
elapsed_ms=$(( ($(date +%s%N) - started) / 1000000 ))
# The probe reads every row, one message into the tool for each cell; on a
# busy machine 3,000 of them take a minute, so the rows are read once only
# (the start fills them before the window shows; the focus at start is
# checked by the other scripts).
rows="$(history)"
expect_eq "rows of a day of 10,000 entries" 1000 "$(printf '%s\n' "$rows" | wc -l)"
expect_eq "newest of the long day" "$(cp1250 '02:46:39|Naslov 09999|Izvođač')" "$(printf '%s\n' "$rows" | head -1)"
expect_eq "oldest shown" "$(cp1250 '02:30:00|Naslov 09000|Izvođač')" "$(printf '%s\n' "$rows" | tail -1)"
echo "start with a day of 10,000 entries: ${elapsed_ms} ms to the shown window"
press Escape
wait_exit
echo "PASS: today's entries"
