#!/usr/bin/env bash
# The tool on a display scaled to 100 %, 150 % and 200 % (96, 144 and 192
# DPI; Wine reads LogPixels when a program starts): the dialog fits the
# screen an operator has at that scaling (1280×1024, 1920×1080, 2560×1440,
# less a taskbar), the history's columns keep their proportions, and the
# dropdown's rows and scroll bar have the size of that DPI.
source "$(dirname "$0")/lib/harness.bash"

key='HKCU\Control Panel\Desktop'
old_dpi="$("$WINE" reg query "$key" /v LogPixels 2>/dev/null | tr -d '\r' | awk '$1 == "LogPixels" { print $3 }' || true)"
set_dpi() { "$WINE" reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 || fail "could not set LogPixels"; }
restore_dpi() {
  if [ -n "$old_dpi" ]; then
    "$WINE" reg add "$key" /v LogPixels /t REG_DWORD /d "$((old_dpi))" /f >/dev/null 2>&1
  else
    "$WINE" reg delete "$key" /v LogPixels /f >/dev/null 2>&1
  fi
}
trap 'restore_dpi; e2e_cleanup' EXIT

cd "$E2E_WORK"
write_list titles.txt 'Moja domovina' 'Moja mala' 'Moja prva ljubav' 'Moja ruka' 'Moja zemlja' 'Moja voda' \
  'Moja Dalmacija' 'Moja draga' 'Moja pjesma' 'Moja luka'

scaling() { probe scaling | sed -n "s/^$1: //p"; }

for row in "96 1280 1024" "144 1920 1080" "192 2560 1440"; do
  read -r dpi screen_width screen_height <<<"$row"
  set_dpi "$dpi"
  start_entry
  expect_eq "DPI of the system" "$dpi" "$(scaling dpi)"
  read -r width height <<<"$(scaling dialog)"
  taskbar=$((48 * dpi / 96))
  [ "$width" -le "$screen_width" ] && [ "$height" -le $((screen_height - taskbar)) ] ||
    fail "at $dpi DPI the dialog ($width×$height) does not fit a ${screen_width}×${screen_height} screen"
  expect_eq "columns at $dpi DPI" "$((100 * dpi / 96)) $((300 * dpi / 96)) $((300 * dpi / 96))" "$(scaling columns)"

  type_text 'mo'
  wait_for "the dropdown" dropdown_is shown
  read -r _ list_height bar_width <<<"$(scaling dropdown)"
  expect_eq "dropdown scroll bar at $dpi DPI" "$(scaling vscroll)" "$bar_width"
  rows=$((list_height - 2))
  [ $((rows % 8)) = 0 ] && [ $((rows / 8)) -ge $((12 * dpi / 96)) ] ||
    fail "at $dpi DPI the dropdown is $list_height high: not eight rows of that DPI"
  echo "$dpi DPI: dialog ${width}×${height}, columns $(scaling columns), dropdown rows $((rows / 8)), scroll bar $bar_width"
  press Escape Escape
  wait_exit
  rm -f QV*.log
done
echo "PASS: display scaling"
