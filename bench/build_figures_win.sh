#!/usr/bin/env bash
# The figures of one Windows build under Wine, at 1,000,000 titles: a
# keystroke through the real box (offers from the start of a title, and from
# anywhere in it), an Enter, and the peak memory of entry.exe itself, started
# in a folder whose titles.txt has 1,000,000 lines, after a few letters were
# typed and the dropdown showed (the process's peak resident size, VmHWM,
# Wine's own code included). The prefix is of the kind ENTRY_WINEARCH names
# (win32 for the x86 build). bench/x86_and_x64_win.sh runs it for both builds.
#   bash bench/build_figures_win.sh BUILD_FOLDER
build="$(realpath "${1:-build/windows}")"
source "$(dirname "$0")/../tests/e2e/lib/harness.bash" "$build/app/entry.exe"
source "$(dirname "$0")/make_titles.bash"

# Offers from the start of a title, then from anywhere in it.
"$WINE" "$build/bench/DropdownKeystrokeBench_win.exe" 1000000 | tr -d '\r'
"$WINE" "$build/bench/SharedFolderBench_win.exe" 1000000 | tr -d '\r' | grep -E '^[0-9]+ titles|^Enter'

cd "$E2E_WORK"
make_titles 1000000
start_entry
type_text 'lju'
wait_for "the dropdown" dropdown_is shown
press BackSpace BackSpace
wait_for "the dropdown" dropdown_is shown
peak=""
for maps in /proc/[0-9]*/maps; do
  if grep -qsF "$ENTRY_EXE" "$maps"; then
    peak="$(sed -n 's/^VmHWM: *//p' "${maps%/maps}/status")"
    break
  fi
done
[ -n "$peak" ] || fail "no process of $ENTRY_EXE found"
echo "entry.exe, 1000000 titles, after typing: peak resident memory $peak"
press Escape Escape
wait_exit
