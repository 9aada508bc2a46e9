# Typing that waits for what it typed (sourced after harness.bash).

# A text as the probe shows it: code page 1250, and <U+XXXX> for a letter
# that code page cannot hold.
probe_form() {
  local text="$1" out="" letter i
  for ((i = 0; i < ${#text}; i++)); do
    letter="${text:i:1}"
    if ! out+="$(cp1250 "$letter" 2>/dev/null)"; then
      out+="$(printf '<U+%04X>' "'$letter")"
    fi
  done
  printf '%s' "$out"
}

# Types a text into a box (title or performer) at its caret, replacing what
# is selected there; ALREADY is what the box holds before the caret after
# that. Waits for each piece in the box. A letter outside the keyboard
# map, which xdotool binds to a spare key for a moment, now and then never
# reaches Wine when the machine is busy: such letters go one at a time and a
# lost one is typed again, up to three times; a letter the box loses every
# time fails the test. Runs of ASCII letters, always in the map, go at once.
# Usage: type_into BOX TEXT [ALREADY]
type_into() {
  local box="$1" text="$2" typed="${3:-}" piece want before got deadline
  while [ -n "$text" ]; do
    piece="${text%%[^ -~]*}"
    [ -n "$piece" ] || piece="${text:0:1}"
    text="${text:${#piece}}"
    want="$(probe_form "$typed$piece")"
    before="$(probe_get "$box")"
    for _ in 1 2 3; do
      xdo type --delay 250 "$piece"
      deadline=$((SECONDS + 5))
      until got="$(probe_get "$box")"; [ "$got" = "$want" ] || [ $SECONDS -ge $deadline ]; do
        sleep 0.2
      done
      # Typed again only when nothing at all arrived.
      [ "$got" = "$before" ] || break
    done
    typed+="$piece"
  done
  expect_eq "$box box" "$(probe_form "$typed")" "$(probe_get "$box")"
}
