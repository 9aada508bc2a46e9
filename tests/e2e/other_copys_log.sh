#!/usr/bin/env bash
# A record of a play log that another running copy of the tool writes: the
# second copy shows it in its history, but correcting it is refused and
# told, naming the log, and the log stays byte for byte as it was.
source "$(dirname "$0")/lib/harness.bash"

second_pid=""
cleanup_second() {
  [ -z "$second_pid" ] || kill "$second_pid" 2>/dev/null || true
  e2e_cleanup
}
trap cleanup_second EXIT

cd "$E2E_WORK"
: > titles.txt
: > performers.txt
start_entry
enter_song 'Tuđa pjesma' 'Netko'
log="$(play_log)"
wait_for "the first copy's record" lines_are "$log" 1
cp "$log" "$E2E_CAUSE.log"
first_pid="$e2e_entry_pid"
first_window="$E2E_WINDOW"

# The second copy, started a moment later, writes a log of its own.
sleep 1.1
(cd "$E2E_WORK" && exec "$WINE" "$ENTRY_EXE" >>"$E2E_WINE_LOG" 2>&1) &
second_pid=$!
second_window() {
  E2E_WINDOW="$(xdo search --onlyvisible --name 'unos pjesama' 2>/dev/null | grep -vx "$first_window" | head -1)"
  [ -n "$E2E_WINDOW" ]
}
E2E_TIMEOUT="$E2E_START_TIMEOUT" wait_for "the second copy's window" second_window
focus_window
xdo key shift
wait_for "the title box of the second copy" focus_is title
wait_for "the first copy's record in the second copy's history" \
  eval '[ "$(history_row 0)" = "$(cp1250 "Tuđa pjesma|Netko")" ]'

press Tab Tab Tab
wait_for "the history" focus_is history
press Home F2
wait_for "the record's title in the box" title_is 'Tuđa pjesma'
press Tab
type_text 'Drugi'
wait_for "the new performer" performer_is 'Drugi'
press Return
wait_for "the refusal" messagebox_shown
told="$(probe_get messagebox)"
case "$told" in
  "$(cp1250 'Zapis je u dnevniku koji piše druga pokrenuta kopija programa; ne mijenja se: ')"*"$(basename "$log")") ;;
  *) fail "the refusal: [$told]" ;;
esac
probe dismiss
wait_for "the message box to close" no_messagebox
cmp -s "$log" "$E2E_CAUSE.log" || fail "the other copy's log changed"
rm -f "$E2E_CAUSE.log"
[ ! -e corrections.txt ] || fail "the trail took a refused change: $(cat corrections.txt)"
expect_eq "the row" "$(cp1250 'Tuđa pjesma|Netko')" "$(history_row 0)"

# Each copy closes with its closing record.
focus_window
press Escape
deadline=$((SECONDS + E2E_TIMEOUT))
while kill -0 "$second_pid" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "the second copy did not end"
  sleep 0.2
done
second_pid=""
E2E_WINDOW="$first_window"
e2e_entry_pid="$first_pid"
focus_window
press Escape
wait_exit
records_are "$log" ',100,201,200,"Tuđa pjesma","Netko","\\manually\entered\song.mp3"' ',100,201,202,"","",""'
echo "PASS: other copy's log"
