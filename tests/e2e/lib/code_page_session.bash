# An operator's session with the tool on a Windows whose ANSI code page is
# not 1250 (Wine takes it from the Unix locale): the offers with Croatian
# letters are found, Croatian letters typed in both boxes reach the play log,
# both lists and the history as the code page 1250 bytes they stand for, and
# a letter that code page 1250 cannot hold is refused on Enter, named in the
# message, and never recorded as something else.
# Usage, after sourcing harness.bash: code_page_session LOCALE REFUSED_LETTER
source "$(dirname "${BASH_SOURCE[0]}")/typing.bash"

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
  wait_for "the first record" lines_are "$log" 1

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
  wait_for "the second record" lines_are "$log" 2
  expect_eq "history, newest first" "$(cp1250 'Žuta n|Đurđevak čćšžĐ')
$(cp1250 'Čaj za dvoje|Đurđevak čćšžĐ')" "$(history | cut -d'|' -f2-)"
  press Escape
  wait_exit

  records_are "$log" \
    ',100,201,200,"Čaj za dvoje","Đurđevak čćšžĐ","\\manually\entered\song.mp3"' \
    ',100,201,200,"Žuta n","Đurđevak čćšžĐ","\\manually\entered\song.mp3"' \
    ',100,201,202,"","",""'
  list_is titles.txt 'Čaj za dvoje' 'Moja domovina' 'Žuta n'
  list_is performers.txt 'Šljivci' 'Đurđevak čćšžĐ'
  echo "PASS: an operator's session under $locale"
}
