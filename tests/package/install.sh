#!/usr/bin/env bash
# The MSI package as a station's IT uses it, in a Wine prefix of its own:
# installed silently with a data folder whose name has Croatian letters (a
# list and entry.ini already in it) and a desktop shortcut, the Start menu
# shortcut starts the tool there (its "O programu…" names that folder and
# the version) and the play log is written there; a newer package, installed
# without either, replaces it in place and keeps both; a newer one still
# takes a new folder and no desktop shortcut; the older package then
# refuses; removal leaves the data folder as the tool left it. Then the
# default folder (Public Documents), none where the environment has no
# PUBLIC, and a share's path.
# The package is the x64 or the x86 one, in a prefix of the run's kind (the
# x86 one in a 32-bit prefix); REFUSED_MSI, when given, is a package that
# this Windows refuses, tried first.
#   install.sh ENTRY_EXE MSI VERSION [REFUSED_MSI]
E2E_OWN_PREFIX=1
source "$(dirname "$0")/../e2e/lib/harness.bash"
MSI="$(realpath "$2")"
VERSION="$3"
REFUSED_MSI="${4:+$(realpath "$4")}"
PACKAGE_PROBE="$(realpath -m "$(dirname "$ENTRY_EXE")/../tests/package/package_probe.exe")"
[ -f "$MSI" ] || fail "no package at $2 (build the windows preset first)"
[ -z "$REFUSED_MSI" ] || [ -f "$REFUSED_MSI" ] || fail "no package at $4"
[ -f "$PACKAGE_PROBE" ] || fail "no package_probe.exe at $PACKAGE_PROBE"

source "$(dirname "$0")/installer.bash"
program_folder_for "$(package_arch "$MSI")"

# A package this Windows must refuse (the x64 one on a 32-bit Windows), when
# given: Windows Installer's own refusal, and nothing installed.
if [ -n "$REFUSED_MSI" ]; then
  msiexec /i "$(winpath "$REFUSED_MSI")" DATAFOLDER="$(winpath "$E2E_WORK")" /qn &&
    fail "the package $(basename "$REFUSED_MSI") installed on this Windows"
  expect_eq "installed products after the refused package" "" "$(products)"
  [ ! -e "$WINEPREFIX/drive_c/Program Files/$name" ] || fail "the refused package left the program's folder"
  [ -z "$(shortcut menu)" ] || fail "the refused package left a shortcut"
fi

# Installed silently into a data folder that exists and holds a list and
# entry.ini, with the desktop shortcut: nothing in the folder changes; the
# program and both shortcuts are there.
data="$E2E_WORK/Glazba Čaša"
mkdir "$data"
write_list "$data/titles.txt" 'Čaša vina'
printf '[Completion]\r\nIgnoreMarks=1\r\n' >"$data/entry.ini"
before="$(folder_state "$data")"
install_ok "$(winpath "$MSI")" DATAFOLDER="$(winpath "$data")" DESKTOPSHORTCUT=1
cmp -s "$ENTRY_EXE" "$program/entry.exe" || fail "the installed entry.exe is not the one built"
expect_eq "the data folder after installing" "$before" "$(folder_state "$data")"
expect_shortcut menu "$(winpath "$data")\\"
expect_shortcut desktop "$(winpath "$data")\\"
expect_eq "installed products" "$name $VERSION" "$(products)"

# Started as the shortcut starts it: in the data folder, which "O programu…"
# names, with the version; an entry goes to a play log there.
# (start returns once the tool runs.)
"$WINE" start /unix "$(shortcut menu)" >>"$E2E_WINE_LOG" 2>&1 || fail "wine start could not start the shortcut"
await_window
wait_for "the title box to have the focus" focus_is title
# The last item of the system menu. (Wine's own "O Wine" takes the letter O
# before it; Windows has no such item.)
press alt+space
wait_for "the system menu" menu_is shown
press Up Return
wait_for "the message box of O programu" messagebox_shown
expect_eq "O programu…" \
  "$(cp1250 "$name | Verzija $VERSION |  | Popisi i dnevnici spremaju se u mapu: | $(winpath "$data")")" \
  "$(probe_get messagebox)"
probe dismiss
wait_for "the message box to close" no_messagebox
refocus
wait_for "the focus back in the title box" focus_is title
enter_song 'Moja domovina' 'Đuro'
log="$(play_log "$data")"
wait_for "the record in the data folder's play log" lines_are "$log" 1
press Escape
# Its window goes before it writes the lists and the closing record, and
# the upgrade below could not replace a running entry.exe: the tool's end.
wait_for "the tool to end" tool_ended
records_are "$log" ',100,201,200,"Moja domovina","Đuro","\\manually\entered\song.mp3"' ',100,201,202,"","",""'
list_is "$data/titles.txt" 'Čaša vina' 'Moja domovina'

# Newer packages, $E2E_WORK/<version>/package.msi, each with a marked copy
# of the program, so that its file can be told apart.
newer_package() {
  local dir="$E2E_WORK/$1"
  mkdir "$dir"
  cp "$ENTRY_EXE" "$dir/entry.exe"
  printf '%s' "$1" >>"$dir/entry.exe"
  bash "$E2E_ROOT/package/build-msi.sh" "$E2E_ROOT/package/RucniUnosPjesama.wxs" "$dir/package.msi" "$1" \
    "$dir/entry.exe" "$E2E_ROOT/res/entry.ico" "$(package_arch "$MSI")" || fail "the package $1 could not be built"
}
expect_installed() {
  cmp -s "$E2E_WORK/$1/entry.exe" "$program/entry.exe" || fail "the entry.exe of $1 is not installed"
  expect_eq "installed products with $1 installed" "$name $1" "$(products)"
}
IFS=. read -r major minor patch <<<"$VERSION"
newer="$major.$minor.$((patch + 1))" newest="$major.$minor.$((patch + 2))"
newer_package "$newer"
newer_package "$newest"

# The newer one, given neither DATAFOLDER nor DESKTOPSHORTCUT: one product,
# the newer file, both shortcuts kept, in the same data folder. (The same
# package run again changes nothing on Windows, a maintenance run; Wine's
# installer installs it again, so that is not checked here.)
install_ok "$(winpath "$E2E_WORK/$newer/package.msi")"
expect_installed "$newer"
expect_shortcut menu "$(winpath "$data")\\"
expect_shortcut desktop "$(winpath "$data")\\"

# The newest one takes what it is given: another folder, no desktop shortcut.
data2="$E2E_WORK/Studio 2"
install_ok "$(winpath "$E2E_WORK/$newest/package.msi")" DATAFOLDER="$(winpath "$data2")" DESKTOPSHORTCUT=0
expect_installed "$newest"
expect_shortcut menu "$(winpath "$data2")\\"
[ -z "$(shortcut desktop)" ] || fail "the desktop shortcut stayed after DESKTOPSHORTCUT=0"

# The older package refuses, silently (Windows Installer's failure, 1603,
# of which a Linux status keeps the low byte) or with a double click, where
# it says why; and changes nothing.
msiexec /i "$(winpath "$MSI")" /qn && fail "the older package installed over the newer one"
status=$?
[ "$status" = $((1603 % 256)) ] || fail "msiexec /i of the older package /qn ended with $status, not 1603"
msiexec /i "$(winpath "$MSI")" &
installer=$!
wait_for "the older package's message" refusal_shown
expect_eq "the older package's message" "Na ovom je računalu već instalirana novija verzija programa $name. Ovaj je \
paket stariji i ne može je zamijeniti; da biste ga ipak instalirali, najprije uklonite noviju verziju." "$refusal"
wait "$installer" && fail "the older package installed over the newer one after its message"
expect_installed "$newest"

# Removed: the program, its folder and both shortcuts go; the data folder
# keeps what the tool wrote.
before="$(folder_state "$data")"
msiexec /x "$(winpath "$E2E_WORK/$newest/package.msi")" /qn || fail "msiexec /x ended with $?"
[ ! -e "$program" ] || fail "the program's folder is still there"
[ -z "$(shortcut menu)$(shortcut desktop)" ] || fail "a shortcut is still there"
expect_eq "installed products after the removal" "" "$(products)"
expect_eq "the data folder after the removal" "$before" "$(folder_state "$data")"

# Opened as with a double click (the full UI level, which for a package
# without dialogs is the basic progress window on Windows; Wine shows none),
# without DATAFOLDER and nothing remembered after the removal: a new folder
# in Public Documents, and no desktop shortcut (not asked for).
msiexec /i "$(winpath "$MSI")" || fail "msiexec /i without /q ended with $?"
public="$WINEPREFIX/drive_c/users/Public/Documents/$name"
[ -d "$public" ] || fail "no data folder in Public Documents"
expect_shortcut menu "C:\\users\\Public\\Documents\\$name\\"
[ -z "$(shortcut desktop)" ] || fail "a desktop shortcut that was not asked for"
msiexec /x "$(winpath "$MSI")" /qn || fail "msiexec /x ended with $?"
[ ! -e "$public" ] || fail "the empty data folder in Public Documents was left"

# Where the installer's environment has no PUBLIC, the default would be
# \Documents\... on the current drive: without DATAFOLDER the package
# refuses and installs nothing.
"$WINE" cmd /c set 'PUBLIC=&&' msiexec /i "$(winpath "$MSI")" /qn >>"$E2E_WINE_LOG" 2>&1 &&
  fail "the package installed without PUBLIC and DATAFOLDER"
status=$?
[ "$status" = $((1603 % 256)) ] || fail "msiexec /i without PUBLIC and DATAFOLDER ended with $status, not 1603"
expect_eq "installed products without PUBLIC and DATAFOLDER" "" "$(products)"

# A share: its path is kept as given and nothing is made on this PC. Wine's
# installer writes a directory's leading \\ as one \ (its path
# normalisation); Windows keeps it.
install_ok "$(winpath "$MSI")" 'DATAFOLDER=\\server\glazba\studio1'
expect_eq "the data folder kept for upgrades" '\\server\glazba\studio1' \
  "$(reg_value "HKLM\\Software\\$name" DataFolder)"
lnk="$(shortcut menu)"
case "$(shortcut_facts "$lnk")" in
  "$program_win\\entry.exe|\\\\server\\glazba\\studio1\\|"*) ;;
  "$program_win\\entry.exe|\\server\\glazba\\studio1\\|"*) ;;
  *) fail "the shortcut for a share: $(shortcut_facts "$lnk")" ;;
esac
[ ! -e "$WINEPREFIX/drive_c/server" ] || fail "the share's path was made on drive C:"
echo "PASS: the package installs, starts the tool in its data folder, upgrades, refuses an older one and leaves the data"
