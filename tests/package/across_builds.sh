#!/usr/bin/env bash
# The x64 and the x86 package on one 64-bit Windows, in a Wine prefix of its
# own: they are one product. The x86 package installed over the x64 one
# replaces it as an upgrade does (the program moves to Program Files (x86)),
# and the x64 one over the x86 one moves it back; each time one product is
# installed and the data folder and the desktop shortcut chosen at the first
# installation stay, without being given again. Removal leaves the data.
#   across_builds.sh X64_ENTRY_EXE X64_MSI X86_ENTRY_EXE X86_MSI VERSION
E2E_OWN_PREFIX=1
source "$(dirname "$0")/../e2e/lib/harness.bash"
X64_MSI="$(realpath "$2")" X86_ENTRY_EXE="$(realpath -m "$3")" X86_MSI="$(realpath -m "$4")" VERSION="$5"
PACKAGE_PROBE="$(realpath -m "$(dirname "$ENTRY_EXE")/../tests/package/package_probe.exe")"
for file in "$X64_MSI" "$X86_ENTRY_EXE" "$X86_MSI" "$PACKAGE_PROBE"; do
  [ -f "$file" ] || fail "no $file (build the windows and windows-x86 presets first)"
done
[ "$WINEARCH" = win64 ] || fail "the packages of both builds meet on a 64-bit Windows only, not in a $WINEARCH prefix"
source "$(dirname "$0")/installer.bash"

data="$E2E_WORK/Glazba Čaša"
mkdir "$data"
write_list "$data/titles.txt" 'Čaša vina'
before="$(folder_state "$data")"

# Installs the package for ARCH without properties (the first one with them)
# and checks that it alone is installed, with the choices of the first.
installed_over() {
  local arch="$1" msi="$2" exe="$3" other
  shift 3
  install_ok "$(winpath "$msi")" "$@"
  program_folder_for "$([ "$arch" = x64 ] && echo x86 || echo x64)"
  other="$program"
  program_folder_for "$arch"
  cmp -s "$exe" "$program/entry.exe" || fail "the $arch entry.exe is not installed in $program"
  [ ! -e "$other" ] || fail "the other build's program folder stayed beside the $arch one: $other"
  expect_eq "installed products with the $arch package" "$name $VERSION" "$(products)"
  expect_shortcut menu "$(winpath "$data")\\"
  expect_shortcut desktop "$(winpath "$data")\\"
}
installed_over x64 "$X64_MSI" "$ENTRY_EXE" DATAFOLDER="$(winpath "$data")" DESKTOPSHORTCUT=1
installed_over x86 "$X86_MSI" "$X86_ENTRY_EXE"
installed_over x64 "$X64_MSI" "$ENTRY_EXE"
installed_over x86 "$X86_MSI" "$X86_ENTRY_EXE"

msiexec /x "$(winpath "$X86_MSI")" /qn || fail "msiexec /x ended with $?"
expect_eq "installed products after the removal" "" "$(products)"
[ -z "$(shortcut menu)$(shortcut desktop)" ] || fail "a shortcut is still there"
expect_eq "the data folder after the removal" "$before" "$(folder_state "$data")"
echo "PASS: the x64 and the x86 package replace each other as one product and keep the data folder and the desktop shortcut"
