#!/usr/bin/env bash
# The resources inside entry.exe, as the windows system will read them:
# the dialog template with its styles, texts and controls in tab order, the
# icon group of nine images and the common-controls manifest (the version
# resource: tests/package/version_resource.sh).
source "$(dirname "$0")/lib/harness.bash"

rc="$E2E_WORK/entry.rc"
x86_64-w64-mingw32-windres -i "$ENTRY_EXE" -O rc -o "$rc" || fail "windres could not read the resources"

expect_line() {
  grep -qxF -- "$1" "$rc" || fail "the resources lack the line [$1]"
}
expect_line '102 DIALOGEX 0, 0, 288, 216'
# WS_SYSMENU: the system menu holds the choice to match without marks.
expect_line 'STYLE 0x90c800c0'
expect_line 'EXSTYLE 0x40000'
# Ručni: č is U+010D, stored as a UTF-16 character.
expect_line 'CAPTION L"Ru\x010dni unos pjesama"'
expect_line 'FONT 12, "Tahoma", 400, 0, 238'

controls="$(sed -n '/^102 DIALOGEX/,/^END/p' "$rc" | sed -n '/^BEGIN/,/^END/p' | sed '1d;$d')"
# Each label comes just before its box: a screen reader names a box by the
# static text before it. The history selects one row at a time and shows it
# while the boxes have the focus (the row being corrected).
expected='  LTEXT "Naziv skladbe:", -1, 7, 8, 47, 8, 0x50020000
  EDITTEXT 1000, 72, 7, 208, 12, 0x50810080
  LTEXT L"Izvo\x0111a\x010d:", -1, 7, 27, 29, 8, 0x50020000
  EDITTEXT 1002, 72, 26, 208, 12, 0x50810080
  DEFPUSHBUTTON "Unesi u evidenciju (ENTER)", 1005, 7, 43, 273, 14, 0x50010001
  CONTROL "", 1006, "SYSLISTVIEW32", 0x5081080d, 7, 63, 273, 146'
expect_eq "the controls of the dialog" "$expected" "$controls"

# The dialog is language neutral, the icon group Croatian (26, 1).
lang_of() { sed -n "/$1/{x;p;q};/^LANGUAGE/h" "$rc"; }
expect_eq "language of the dialog" "LANGUAGE 0, 0" "$(lang_of '^102 DIALOGEX')"
expect_eq "language of the icon group" "LANGUAGE 26, 1" "$(lang_of '^128 14 ')"

icons="$(sed -n '/^128 14 /,/^END/p' "$rc" | grep -o '"\\[0-9]*\\[0-9]*\\[0-9]*\\000", 1, [0-9]*' | tr '\n' ' ')"
expected='"\060\060\020\000", 1, 4 "\040\040\020\000", 1, 4 "\020\020\020\000", 1, 4 "\060\060\000\000", 1, 8 "\040\040\000\000", 1, 8 "\020\020\000\000", 1, 8 "\060\060\000\000", 1, 24 "\040\040\000\000", 1, 24 "\020\020\000\000", 1, 24 '
expect_eq "the images of icon group 128 (size, colours, bits)" "$expected" "$icons"

grep -q 'Microsoft.Windows.Common-Controls""' "$rc" || fail "no manifest asking for the common controls"
grep -q 'version=""6.0.0.0""' "$rc" || fail "the manifest does not ask for version 6"
echo "PASS: resources"
