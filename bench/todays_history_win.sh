#!/usr/bin/env bash
# The start of the tool under Wine with a play log of today of about 100 MB
# (over a million entry records) in its folder, of which the history shows
# the newest 1,000: the time from the start until the window shows, and the
# peak memory of the process (its resident set's high-water mark, VmHWM).
# Prints one line per start. LOG_MB=0 starts without a log, for comparison.
#   bash bench/todays_history_win.sh [build/windows/app/entry.exe] [starts]
# The tests do not run it.
source "$(dirname "$0")/../tests/e2e/lib/harness.bash" "${1:-}"
RUNS="${2:-3}"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

cd "$E2E_WORK"
day="$(date +%Y.%m.%d)"
# 13 entries a second, so that the day does not run out.
day="$day" LOG_MB="${LOG_MB:-100}" LC_ALL=C awk 'BEGIN {
  path = "\"\\\\manually\\entered\\song.mp3\""
  for (i = 0; bytes < ENVIRON["LOG_MB"] * 1048576; i++) {
    s = int(i / 13)
    line = sprintf("%s %02d:%02d:%02d,100,201,200,\"Naslov pjesme %07d\",\"Izvođač %d\",%s\r\n",
      ENVIRON["day"], s / 3600, s / 60 % 60, s % 60, i, i % 977, path)
    printf "%s", line
    bytes += length(line)
  }
}' | iconv -f UTF-8 -t CP1250 > "QV$(date +%Y%m%d)0000001.log"
echo "log: $(stat -c %s QV*.log) bytes"

for run in $(seq 1 "$RUNS"); do
  cd "$E2E_WORK"
  rm -f titles.txt performers.txt
  # The log is read from the page cache in every start, as after the first.
  cat QV*.log > /dev/null
  t0=$(now_ms)
  launch_entry
  t_window=$(($(now_ms) - t0))
  wait_for "the title box to have the focus" focus_is title
  peak="$(sed -n 's/^VmHWM:\s*//p' "/proc/$e2e_entry_pid/status")"
  echo "start $run: window after $t_window ms, peak memory $peak, $(history | wc -l) rows"
  xdo key Escape
  wait "$e2e_entry_pid" 2>/dev/null || true
  e2e_entry_pid=""
  # Only the big log stays: the start just made a log of its own.
  find . -name 'QV*.log' ! -name "QV$(date +%Y%m%d)0000001.log" -delete
done
