#!/usr/bin/env bash
# A list that cannot be read at start is told once the window shows, and the
# entries of the session are not lost: when the list still cannot be written
# at close, the operator is told so and they stay in titles.txt.journal.
# A list that can be read again by the close gets them merged in. A pipe in
# place of the list does not hold up the start; a list behind a symbolic
# link is saved behind it.
source "$(dirname "$0")/lib/harness.bash"

cd "$E2E_WORK"
# 1. A Ctrl-Z byte in the middle: the file cannot be read whole, at start or
# at close.
printf 'Stari naslov\r\n\x1aostatak\r\n' > titles.txt
cp titles.txt "$E2E_WORK/titles.before"
launch_entry
wait_for "the message box about titles.txt" messagebox_shown
text="$(probe_get messagebox)"
[[ "$text" == "$(cp1250 'Popis nije moguće pročitati: ')"Z:*\\titles.txt" | "?*" | $(cp1250 'Novi unosi ove sesije bit će dodani u taj popis pri zatvaranju.')" ]] ||
  fail "message box text at start: [$text]"
probe dismiss
wait_for "the message box to close" no_messagebox
refocus
wait_for "the focus in the title box" focus_is title
type_text 'Nova pjesma'
press Tab
type_text 'Izvođač'
press Return
wait_for "the history row" rows_are 1
press Escape
wait_for "the message box at close" messagebox_shown
text="$(probe_get messagebox)"
[[ "$text" == "$(cp1250 'Popis nije moguće spremiti: ')"Z:*\\titles.txt" | "?*" | $(cp1250 'Promjene popisa sačuvane su u ')Z:"*\\titles.txt.journal"$(cp1250 ' i bit će upisane u popis čim ga bude moguće spremiti.')" ]] ||
  fail "message box text at close: [$text]"
probe dismiss
wait_exit
same_bytes titles.txt "$E2E_WORK/titles.before" "titles.txt, which could not be read"
[ ! -e titles.txt.unsaved ] || fail "titles.txt.unsaved written: $(od -c titles.txt.unsaved)"
journal_is titles.txt '+Nova pjesma'
list_is performers.txt 'Izvođač'
log="$(play_log)"
records_are "$log" ',100,201,200,"Nova pjesma","Izvođač","\\manually\entered\song.mp3"' ',100,201,202,"","",""'
rm -f "$log" titles.txt.journal

# 2. The same list, mended by the operator while the tool runs: at close the
# merge reads it again, and the new title joins the lines it holds.
printf 'Stari naslov\r\n\x1aostatak\r\n' > titles.txt
launch_entry
wait_for "the message box about titles.txt" messagebox_shown
probe dismiss
wait_for "the message box to close" no_messagebox
write_list titles.txt 'Stari naslov' 'Iz drugog izvora'
refocus
wait_for "the focus in the title box" focus_is title
type_text 'Druga pjesma'
press Return
wait_for "the history row" rows_are 1
press Escape
wait_exit
list_is titles.txt 'Stari naslov' 'Iz drugog izvora' 'Druga pjesma'
[ ! -e titles.txt.unsaved ] || fail "titles.txt.unsaved written although the merge succeeded"
rm -f QV*.log

# 3. A pipe in place of titles.txt: the start neither waits for a writer nor
# reads it as an empty list; without new titles the close leaves it alone.
rm titles.txt
mkfifo titles.txt
launch_entry
wait_for "the message box about the pipe" messagebox_shown
text="$(probe_get messagebox)"
[[ "$text" == "$(cp1250 'Popis nije moguće pročitati: ')"Z:*\\titles.txt" | "* ]] ||
  fail "message box text for the pipe: [$text]"
probe dismiss
wait_for "the message box to close" no_messagebox
refocus
press Escape
wait_exit
[ -p titles.txt ] || fail "the pipe was replaced"
rm -f titles.txt QV*.log

# 4. titles.txt is a symbolic link to a shared list: the shared list gets the
# new title, and the link stays a link.
mkdir shared
write_list shared/list.txt 'Zajednički naslov'
ln -s shared/list.txt titles.txt
start_entry
type_text 'Treća pjesma'
press Return
wait_for "the history row" rows_are 1
press Escape
wait_exit
[ -L titles.txt ] || fail "the link was replaced by a file"
list_is shared/list.txt 'Zajednički naslov' 'Treća pjesma'
echo "PASS: list errors"
