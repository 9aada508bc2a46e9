#!/usr/bin/env bash
# Two studios share one folder: two copies of the tool, each on a computer of
# its own (a Wine prefix and a display each), work in it at the same time.
# A title the first enters is offered by the second while it runs, and a
# title the first removes with Shift+Delete is no longer offered by the
# second; the same the other way; both close, and the list holds each text
# once.
# The second computer may run another build on another kind of Windows
# (E2E_SECOND_ENTRY, its entry.exe, and E2E_SECOND_WINEARCH, win32 or win64:
# an x86 copy and an x64 one side by side); it then has a display and a
# prefix of its own.
source "$(dirname "$0")/lib/harness.bash"

second_entry="$(realpath -m "${E2E_SECOND_ENTRY:-$ENTRY_EXE}")"
second_probe="$(realpath -m "$(dirname "$second_entry")/../tests/e2e/e2e_probe.exe")"
second_arch="${E2E_SECOND_WINEARCH:-$WINEARCH}"
second_wine="$(wine_loader "$second_arch")"
[ -f "$second_entry" ] || fail "no entry.exe for the second computer at $second_entry"
[ -f "$second_probe" ] || fail "no e2e_probe.exe for the second computer at $second_probe"

# The second computer: the run's second desktop, or one of its own when run
# by hand or when it is another kind of Windows.
second_display="" second_prefix="" second_window="" second_pid=""
second_held="${CTEST_RESOURCE_GROUP_1_DESKTOPS:-}"
if [ -n "$second_held" ]; then
  id="${second_held#id:}"
  id="${id%%,*}"
  display_var="ENTRY_DESKTOP_${id}_DISPLAY" prefix_var="ENTRY_DESKTOP_${id}_WINEPREFIX"
  second_display="${!display_var}" second_prefix="${!prefix_var}"
else
  start_xvfb || fail "no Xvfb for the second computer"
  second_xvfb_pid=$XVFB_PID
  second_display="$XVFB_DISPLAY"
  second_prefix="$(mktemp -d /tmp/entry-wine.XXXXXX)"
  DISPLAY="$second_display" WINEPREFIX="$second_prefix" WINEARCH="$second_arch" "$second_wine" wineboot -i \
    >/dev/null 2>&1 || true
fi
cleanup_second() {
  [ -z "$second_pid" ] || kill -9 "$second_pid" 2>/dev/null
  if [ -z "$second_held" ]; then
    WINEPREFIX="$second_prefix" "$WINESERVER" -k 2>/dev/null
    rm -rf "$second_prefix"
    kill "$second_xvfb_pid" 2>/dev/null
  fi
  e2e_cleanup
}
trap cleanup_second EXIT
# Runs a step of the harness on the second computer.
on_second() {
  DISPLAY="$second_display" WINEPREFIX="$second_prefix" WINEARCH="$second_arch" WINE="$second_wine" \
    PROBE_EXE="$second_probe" E2E_WINDOW="$second_window" "$@"
}

cd "$E2E_WORK"
write_list titles.txt 'Stari naslov' 'Zajednički naslov'
: > performers.txt

start_entry
log="$(play_log)"
(cd "$E2E_WORK" && DISPLAY="$second_display" WINEPREFIX="$second_prefix" WINEARCH="$second_arch" \
  exec "$second_wine" "$second_entry" >>"$E2E_WINE_LOG" 2>&1) &
second_pid=$!
second_window_found() {
  second_window="$(on_second xdo search --onlyvisible --name 'unos pjesama' 2>/dev/null | head -1)"
  [ -n "$second_window" ]
}
E2E_TIMEOUT="$E2E_START_TIMEOUT" wait_for "the second computer's window" second_window_found
on_second focus_window
on_second wait_for "the second copy's title box to have the focus" focus_is title

# An entry on the first computer is offered on the second, in the dropdown
# it shows already. How long that took is told (the looks at the second
# computer take a few tenths of a second each); the wait itself is for the
# state, however long a busy machine takes.
on_second type_text 'S'
on_second wait_for "the second computer's offers" offers_are 'Stari naslov'
type_text 'Studijski naslov'
wait_for "the typed title" title_is 'Studijski naslov'
press Return
wait_for "the record" lines_are "$log" 1
stored_ms=$(date +%s%3N)
on_second wait_for "the second computer to offer the new title" offers_are $'Stari naslov\nStudijski naslov'
echo "the second computer offered the new title $(($(date +%s%3N) - stored_ms)) ms after its record was written"
on_second press Escape

# A title removed on the first is no longer offered on the second. (The
# first stays open: with no offer left its dropdown is hidden, and Esc would
# close it.)
remove_first_offer 'Zaj' 'Zajednički naslov'
on_second press ctrl+a
on_second type_text 'Zaj'
on_second wait_for "the typed text on the second computer" title_is 'Zaj'
on_second wait_for "the second computer to stop offering the removed title" dropdown_is hidden

# And the other way: the second computer's entry is offered on the first,
# and the title it removes is no longer offered there.
press ctrl+a
type_text 'St'
wait_for "the first computer's offers" offers_are $'Stari naslov\nStudijski naslov'
on_second press ctrl+a
on_second type_text 'Stvarnost'
on_second wait_for "the typed title on the second computer" title_is 'Stvarnost'
on_second press Return
recorded_title() { [ "$(history_row 0)" = "$(cp1250 'Stvarnost|')" ]; }
on_second wait_for "the second computer's record" recorded_title
stored_ms=$(date +%s%3N)
wait_for "the first computer to offer the second's title" offers_are $'Stari naslov\nStudijski naslov\nStvarnost'
echo "the first computer offered the second's title $(($(date +%s%3N) - stored_ms)) ms after its record"
on_second remove_first_offer 'Sta' 'Stari naslov'
wait_for "the first computer to stop offering the title removed on the second" \
  offers_are $'Studijski naslov\nStvarnost'
press Escape

# Both close; the list holds each text once.
press Escape
wait_exit
on_second press Escape Escape
while kill -0 "$second_pid" 2>/dev/null; do sleep 0.2; done
second_pid=""
list_is titles.txt 'Studijski naslov' 'Stvarnost'
echo "PASS: two computers share a folder ($(basename "$(dirname "$(dirname "$ENTRY_EXE")")") in a $WINEARCH prefix, $(basename "$(dirname "$(dirname "$second_entry")")") in a $second_arch prefix)"
