#!/usr/bin/env bash
# The tool starts with its window centred on the screen, the title box
# focused and empty, an empty history; typed Croatian letters arrive in code
# page 1250; Esc closes it.
source "$(dirname "$0")/lib/harness.bash"

start_entry
expect_eq "title at start" "" "$(probe_get title)"
rows_are 0 || fail "the history is not empty at start"

eval "$(xdo getwindowgeometry --shell "$E2E_WINDOW")"
screen=($(xdo getdisplaygeometry))
centre_x=$((X + WIDTH / 2)); centre_y=$((Y + HEIGHT / 2))
[ $((centre_x - screen[0] / 2)) -le 2 ] && [ $((screen[0] / 2 - centre_x)) -le 2 ] || fail "not centred across: x=$X width=$WIDTH"
[ $((centre_y - screen[1] / 2)) -le 30 ] && [ $((screen[1] / 2 - centre_y)) -le 30 ] || fail "not centred down: y=$Y height=$HEIGHT"

type_text 'čaj Đ šŽ'
# The bytes of code page 1250, written out rather than converted.
typed_title_arrived() { [ "$(probe_get title)" = "$(printf '\xe8aj \xd0 \x9a\x8e')" ]; }
wait_for "the typed title in code page 1250" typed_title_arrived

press Escape
wait_exit
echo "PASS: start and close"
