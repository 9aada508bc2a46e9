#!/usr/bin/env bash
# Two copies of the tool in one folder, started together and closed at the
# same moment: titles.txt keeps the old title and gains both new ones, and
# each copy has its own play log with all of its records (a copy started in
# the same second as the other takes the next digit).
source "$(dirname "$0")/lib/harness.bash"

copy_pids=()
cleanup_copies() {
  for pid in "${copy_pids[@]}"; do kill "$pid" 2>/dev/null; done
  e2e_cleanup
}
trap cleanup_copies EXIT

cd "$E2E_WORK"
write_list titles.txt 'Stari naslov'
: > performers.txt
for n in 1 2; do
  (cd "$E2E_WORK" && exec "$WINE" "$ENTRY_EXE" >/dev/null 2>&1) &
  copy_pids+=($!)
done
windows=()
two_windows() {
  mapfile -t windows < <(xdo search --onlyvisible --name 'unos pjesama' 2>/dev/null)
  [ ${#windows[@]} = 2 ]
}
E2E_TIMEOUT="$E2E_START_TIMEOUT" wait_for "two entry windows" two_windows
# Both windows open at the same place; side by side a click reaches each.
xdo windowmove "${windows[0]}" 0 0
xdo windowmove "${windows[1]}" 560 500
# The probe tells the copies apart by a point inside one window only: the
# first one's top left corner, the second one's bottom right one.
eval "$(xdo getwindowgeometry --shell "${windows[1]}")"
points=("10 10" "$((560 + WIDTH - 10)) $((500 + HEIGHT - 10))")
copy_state() { probe_once at ${points[$1]}; }
# grep reads the whole report (see messagebox_shown).
copy_is() { copy_state "$1" | grep -x "$2" >/dev/null; }
moved_to_its_point() { copy_state "$1" >/dev/null; }
wait_for "the first copy at its place" moved_to_its_point 0
wait_for "the second copy at its place" moved_to_its_point 1
# Without a window manager Wine makes a window the active one, the one that
# gets the keys, on a click into it. Keys typed before the copy has handled
# the click go to the copy that was active, so each copy is waited for.
activate() {
  xdo mousemove --window "${windows[$1]}" 300 5 click 1
  xdo windowfocus --sync "${windows[$1]}" || fail "could not focus window $1"
  wait_for "copy $1 to be the active one" copy_is "$1" 'active: yes'
}
logs_have() {
  local logs=(QV*.log)
  [ ${#logs[@]} = 2 ] && [ -f "${logs[0]}" ] && [ "$(lines_in "${logs[0]}")" = "$1" ] &&
    [ "$(lines_in "${logs[1]}")" = "$1" ]
}
records_in_all() { [ "$(cat QV*.log | tr -cd '\n' | wc -c)" = "$1" ]; }
# One entry into each copy, the second once the first one's record is in.
titles=('Prva kopija' 'Druga kopija')
for i in 0 1; do
  activate $i
  type_text "${titles[$i]}"
  wait_for "the title in copy $i" copy_is $i "title: ${titles[$i]}"
  press Return
  wait_for "the record of copy $i" records_in_all $((i + 1))
done
wait_for "one record in each play log" logs_have 1
# Esc into both windows, one right after the other.
for i in 0 1; do
  activate $i
  xdo key Escape
done
for pid in "${copy_pids[@]}"; do
  deadline=$((SECONDS + E2E_TIMEOUT))
  while kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "a copy did not end"
    sleep 0.2
  done
done
copy_pids=()
saved="$(tr -d '\r' < titles.txt)"
[ "$saved" = "Stari naslov
Prva kopija
Druga kopija" ] || [ "$saved" = "Stari naslov
Druga kopija
Prva kopija" ] || fail "titles.txt: [$saved]"
logs_have 2 || fail "play logs: $(for f in QV*.log; do echo "$f:"; records "$f"; done)"
for log in QV*.log; do
  [ "$(records "$log" | tail -1)" = '100,201,202,"","",""' ] || fail "no closing record in $log"
done
echo "PASS: two copies"
