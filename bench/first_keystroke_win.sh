#!/usr/bin/env bash
# The first keystroke after the tool starts, measured from outside under Wine
# as an operator feels it: entry.exe starts in a folder whose titles.txt has
# 200 or 1,000,000 lines (generated titles), its window is found and given
# the focus, one letter is typed with xdotool, and the time is taken until
# the dropdown's window is mapped. Also the time from the start until the
# window shows. Prints one line per start.
#   bash bench/first_keystroke_win.sh [build/windows/app/entry.exe] [starts per size]
# With PAUSE=seconds the letter is typed that long after the window showed.
# The tests do not run it.
source "$(dirname "$0")/../tests/e2e/lib/harness.bash" "${1:-}"
RUNS="${2:-3}"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
visible_windows() { xdo search --onlyvisible --name '' 2>/dev/null | sort; }

source "$(dirname "$0")/make_titles.bash"

for n in ${SIZES:-200 1000000}; do
  for run in $(seq 1 "$RUNS"); do
    cd "$E2E_WORK"
    rm -f QV*.log
    [ "$(wc -l < titles.txt 2>/dev/null || echo 0)" = "$n" ] || make_titles "$n"
    # The list written by the last close (or made above) goes to the disk
    # now, not while the next start is measured.
    sync
    t0=$(now_ms)
    launch_entry
    t_window=$(($(now_ms) - t0))
    sleep "${PAUSE:-0}"
    before="$(visible_windows)"
    t1=$(now_ms)
    xdo key l
    until [ "$(visible_windows)" != "$before" ]; do
      [ $(($(now_ms) - t1)) -lt 30000 ] || fail "no dropdown after 30 s"
    done
    t_key=$(($(now_ms) - t1))
    echo "titles $n: window after $t_window ms, dropdown $t_key ms after the keystroke"
    # Esc closes the dropdown, the second one the tool (which saves the list).
    xdo key Escape; sleep 0.3; xdo key Escape
    wait "$e2e_entry_pid" 2>/dev/null || true
    e2e_entry_pid=""
  done
done
