# An operator's session with the tool on a Windows whose ANSI code page is
# not 1250 (Wine takes it from the Unix locale): the offers with Croatian
# letters are found, Croatian letters typed in both boxes reach the play log,
# both lists and the history as the code page 1250 bytes they stand for, and
# a letter that code page 1250 cannot hold is refused on Enter, named in the
# message, and never recorded as something else.
# Usage, after sourcing harness.bash: code_page_session LOCALE REFUSED_LETTER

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

# Types a text into a box (title or performer) that holds ALREADY before the
# caret, and waits for each piece in the box. A letter outside the keyboard
# map, which xdotool binds to a spare key for a moment, now and then never
# reaches Wine when the machine is busy: such letters go one at a time and a
# lost one is typed again, up to three times; a letter the box loses every
# time fails the test. Runs of ASCII letters, always in the map, go at once.
# Usage: type_into BOX TEXT [ALREADY]
type_into() {
  local box="$1" text="$2" typed="${3:-}" piece want got deadline
  while [ -n "$text" ]; do
    piece="${text%%[^ -~]*}"
    [ -n "$piece" ] || piece="${text:0:1}"
    text="${text:${#piece}}"
    want="$(probe_form "$typed$piece")"
    for _ in 1 2 3; do
      xdo type --delay 250 "$piece"
      deadline=$((SECONDS + 5))
      until got="$(probe_get "$box")"; [ "$got" = "$want" ] || [ $SECONDS -ge $deadline ]; do
        sleep 0.2
      done
      [ "$got" = "$(probe_form "$typed")" ] || break
    done
    typed+="$piece"
  done
  expect_eq "$box box" "$(probe_form "$typed")" "$(probe_get "$box")"
}

code_page_session() {
  local locale="$1" refused="$2"
  cd "$E2E_WORK"
  write_list titles.txt 'Čaj za dvoje' 'Moja domovina'
  write_list performers.txt 'Šljivci'

  LC_ALL="$locale" start_entry
  # Lower-case č finds the title that starts with a capital Č.
  type_into title 'ča'
  wait_for "the dropdown offering Čaj za dvoje" dropdown_is shown
  press Down
  title_is 'Čaj za dvoje' || fail "Down did not write the offer: [$(probe_get title)]"
  press Return Tab
  wait_for "the performer box to have the focus" focus_is performer
  type_into performer 'Đurđevak čćšžĐ'
  press Return
  local log
  log="$(play_log)"
  wait_for "the first record" test "$(lines_in "$log")" = 1

  # A letter outside code page 1250: Enter refuses the entry and names it.
  wait_for "the focus back in the title box" focus_is title
  type_into title "Žuta $refused"
  press Return
  wait_for "the message about $refused" messagebox_shown
  local code text
  code="$(printf 'U+%04X' "'$refused")"
  text="$(probe_get messagebox)"
  [[ "$text" == *"$(cp1250 'Znak „')<$code>$(cp1250 '“') ($code) u polju Naziv skladbe"* ]] ||
    fail "the message does not name $refused in the title box: [$text]"
  expect_eq "records while the message shows" 1 "$(lines_in "$log")"
  probe dismiss
  wait_for "the message box to close" no_messagebox
  refocus
  wait_for "the focus back in the title box" focus_is title
  expect_eq "the refused letter selected" "5 6" "$(selection)"
  type_into title 'n' 'Žuta '
  press Return
  wait_for "the second record" test "$(lines_in "$log")" = 2
  expect_eq "history, newest first" "$(cp1250 'Žuta n|Đurđevak čćšžĐ')
$(cp1250 'Čaj za dvoje|Đurđevak čćšžĐ')" "$(history | cut -d'|' -f2-)"
  press Escape
  wait_exit

  expect_eq "play log" "$(entry_record 'Čaj za dvoje' 'Đurđevak čćšžĐ')
$(entry_record 'Žuta n' 'Đurđevak čćšžĐ')
100,201,202,\"\",\"\",\"\"" "$(records "$log")"
  expect_eq "titles.txt" "$(printf 'Čaj za dvoje\r\nMoja domovina\r\nŽuta n\r\n' | iconv -f UTF-8 -t CP1250 | od -c)" \
    "$(od -c < titles.txt)"
  expect_eq "performers.txt" "$(printf 'Šljivci\r\nĐurđevak čćšžĐ\r\n' | iconv -f UTF-8 -t CP1250 | od -c)" \
    "$(od -c < performers.txt)"
  echo "PASS: an operator's session under $locale"
}
