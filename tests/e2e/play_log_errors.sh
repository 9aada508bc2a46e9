#!/usr/bin/env bash
# The operator learns when the play log cannot be opened, and entries still
# reach the history and the suggestion files. A full disk under the play log
# brings the framework's message box, loses no earlier record, and the tool
# goes on; a full disk at close tells each failed step and keeps the files.
source "$(dirname "$0")/lib/harness.bash"

# 1. The play log's name is taken by a folder: it cannot be opened. The
# name carries the second of the start, so every second of the next minute
# is taken.
cd "$E2E_WORK"
now=$(date +%s)
for s in $(seq 0 60); do
  mkdir "QV$(date -d "@$((now + s))" +%Y%m%d%H%M%S)1.log"
done
launch_entry
wait_for "the message box about the play log" messagebox_shown
text="$(probe_get messagebox)"
prefix="$(cp1250 'Dnevnik nije moguće otvoriti: ')"
[[ "$text" == "$prefix"Z:*\\QV*1.log" | "?* ]] || fail "message box text: [$text]"
probe dismiss
wait_for "the message box to close" no_messagebox
refocus
wait_for "the focus in the title box" focus_is title
type_text 'Bez dnevnika'
press Return
wait_for "the history row" rows_are 1
press Escape
wait_exit
list_is titles.txt 'Bez dnevnika'
find . -maxdepth 1 -name 'QV*.log' -type f | grep -q . && fail "a play log file was written"

# 2. A full disk. On a small tmpfs the first record fills its page nearly
# to the end, so the second record needs a page that is no longer there.
disk="$(mktemp -d /tmp/entry-e2e-disk.XXXXXX)"
if ! mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null; then
  rmdir "$disk"
  echo "SKIP: full disk (mounting a small file system needs root)"
  echo "PASS: play log cannot be opened"
  exit 0
fi
e2e_mounts+=("$disk")
cd "$disk"
# The record line is 69 bytes plus title and performer: 4076 bytes here.
long="Dugi $(printf 'x%.0s' $(seq 1 4001))"
write_list titles.txt "$long"
: > performers.txt
start_entry "$disk"
type_text 'Dug'
wait_for "the dropdown for the long title" dropdown_is shown
press Down Return Tab
type_text 'P'
press Return
log="$(play_log "$disk")"
wait_for "the first record" lines_are "$log" 1
expect_eq "size of the first record" 4076 "$(stat -c %s "$log")"
cp "$log" "$E2E_WORK/first.log"
dd if=/dev/zero of="$disk/filler" bs=1k 2>/dev/null || true
wait_for "the focus in the title box" focus_is title
type_text 'b'
press Return
wait_for "the disk-full message box" messagebox_shown
text="$(probe_get messagebox)"
[[ "$text" == "Disk full while accessing Z:"*\\QV*1.log. ]] || fail "message box text: [$text]"
same_bytes "$log" "$E2E_WORK/first.log" "the play log after the failed record"
probe dismiss
wait_for "the message box to close" no_messagebox
expect_eq "history rows after the failed entry" 1 "$(history | wc -l)"

# With room again the tool goes on recording. The failed entry left the
# focus and the text as they were, so the title becomes "bc".
rm -f "$disk/filler"
refocus
wait_for "the focus in the title box" focus_is title
type_text 'c'
press Return
wait_for "the record after the full disk" lines_are "$log" 2
# The first record, as the log must hold it after the failed one.
first=",100,201,200,\"$long\",\"P\",\"\\\\manually\\entered\\song.mp3\""
records_are "$log" "$first" ',100,201,200,"bc","P","\\manually\entered\song.mp3"'
cp titles.txt "$E2E_WORK/titles.txt"

# A full disk at close: one message box tells of both lists, then the tool
# ends; titles.txt keeps what it held, and the closing record still finds
# room in the play log's last page.
dd if=/dev/zero of="$disk/filler" bs=1k 2>/dev/null || true
press Escape
wait_for "the disk-full message box at close" messagebox_shown
text="$(probe_get messagebox)"
prefix="$(cp1250 'Popis nije moguće spremiti: ')"
[[ "$text" == "$prefix"Z:*\\titles.txt" | "* ]] || fail "message box text at close: [$text]"
[[ "$text" == *"$prefix"Z:*\\performers.txt" | "* ]] || fail "performers.txt not told at close: [$text]"
probe dismiss
wait_exit
cmp -s titles.txt "$E2E_WORK/titles.txt" || fail "titles.txt changed by the failed save"
records_are "$log" "$first" ',100,201,200,"bc","P","\\manually\entered\song.mp3"' ',100,201,202,"","",""'
echo "PASS: play log errors"
