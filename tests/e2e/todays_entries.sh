#!/usr/bin/env bash
# A restart in the middle of a shift: the history starts with the entries of
# today's play logs (two earlier runs, one of them torn by a crash), newest
# first, and without yesterday's; the new entry goes on top of them. The old
# logs are only read. Then a day of 10,000 entries: the history holds the
# newest 1,000 and the start stays quick.
source "$(dirname "$0")/lib/harness.bash"

cd "$E2E_WORK"
today="$(date +%Y%m%d)"; day="$(date +%Y.%m.%d)"
yesterday="$(date -d yesterday +%Y%m%d)"
path='"\\manually\entered\song.mp3"'
# An entry record in code page 1250 with CR LF: time, title, performer.
entry() { printf '%s %s,100,201,200,"%s","%s",%s\r\n' "$day" "$1" "$2" "$3" "$path" | iconv -f UTF-8 -t CP1250; }

{ entry 06:00:01 'Moja domovina' 'Hrvatski band aid'
  entry 06:04:00 'Čaša vina' 'Đuro Šaš'
  printf '%s 06:05:00,100,201,202,"","",""\r\n' "$day"
} > "QV${today}0600001.log"
{ entry 07:10:00 'Pjesma "X", opet' 'Oliver'
  printf '%s 07:12:00,100,201,200,"Potr' "$day"
} > "QV${today}0710001.log"
printf '%s 23:00:00,100,201,200,"Jučer","Netko",%s\r\n' "$(date -d yesterday +%Y.%m.%d)" "$path" \
  > "QV${yesterday}2300001.log"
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
# The path through the environment: awk -v would take its backslashes as escapes.
day="$day" path="$path" awk 'BEGIN {
  for (i = 0; i < 10000; i++)
    printf "%s %02d:%02d:%02d,100,201,200,\"Naslov %05d\",\"Izvođač\",%s\r\n",
      ENVIRON["day"], i / 3600, i / 60 % 60, i % 60, i, ENVIRON["path"]
}' | iconv -f UTF-8 -t CP1250 > "QV${today}0000001.log"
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
