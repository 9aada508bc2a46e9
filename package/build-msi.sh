#!/usr/bin/env bash
# Builds the MSI package from the WiX source with wixl (Debian's msitools),
# and stores its texts in code page 1250, which wixl 0.101 cannot do alone:
# it ignores Product/@Codepage, leaves the database's code page neutral and
# fails on any letter outside code page 1252 (č, ć, đ). So wixl gets the
# source with each letter outside ASCII written as ~XXXX~ (its code point),
# then msibuild sets the database's code page to 1250 and imports again the
# tables that hold such a letter, with the letter itself; the summary's
# subject and author are set the same way (the summary's own code page is
# 1250 from Package/@SummaryCodepage; libmsi writes summary texts in UTF-8
# whatever it says). Any other summary text must be ASCII.
#   build-msi.sh WXS OUTPUT VERSION ENTRY_EXE ICON ARCH
# VERSION is x.y.z: Windows Installer compares only three fields, and the
# package replaces any installed copy up to this version, this one included.
# ARCH is x64 or x86, the processor ENTRY_EXE is built for.
set -euo pipefail
wxs="$(realpath "$1")" output="$(realpath -m "$2")" version="$3" entry_exe="$(realpath "$4")" icon="$(realpath "$5")"
arch="$6"
# The summary's platform: Windows Installer refuses an x64 package on a
# 32-bit Windows; "Intel" installs everywhere.
case "$arch" in
  x64) platform=x64 ;;
  x86) platform=Intel ;;
  *) echo "build-msi: the architecture $arch is neither x64 nor x86" >&2; exit 1 ;;
esac

[[ "$version" =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)$ ]] || { echo "build-msi: version $version is not x.y.z" >&2; exit 1; }
# The first version above this one: older packages and this one's own
# rebuilds are upgraded (wixl ignores UpgradeVersion/@IncludeMaximum).
upgrade_below="${BASH_REMATCH[1]}.${BASH_REMATCH[2]}.$((BASH_REMATCH[3] + 1))"

work="$(mktemp -d /tmp/entry-msi.XXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"

mark() { perl -CSD -pe 's/([^\x00-\x7f])/sprintf("~%04X~", ord($1))/ge'; }
unmark() { perl -CSD -pe 's/~([0-9A-F]{4})~/chr(hex($1))/ge'; }
marked='~[0-9A-F]\{4\}~'

mark <"$wxs" >ascii.wxs
# wixl finds a source file by a relative name only.
ln -s "$entry_exe" entry.exe
ln -s "$icon" entry.ico
wixl --arch "$arch" -D Arch="$arch" -D Version="$version" -D UpgradeBelow="$upgrade_below" -D EntryExe=entry.exe -D IconFile=entry.ico \
  -o package.msi ascii.wxs

# wixl has no Property/@Secure: the properties that IT sets on the command
# line are added to SecureCustomProperties here, so that Windows Installer
# passes them on to the part of the installation that runs elevated.
secure="$(sed -n 's/^<?define SecureProperties = "\([A-Z;]*\)"?>$/\1/p' "$wxs")"
[ -n "$secure" ] || { echo "build-msi: no SecureProperties defined in $wxs" >&2; exit 1; }

printf '\r\n\r\n1250\t_ForceCodepage\r\n' >_ForceCodepage.idt
imports=(-i _ForceCodepage.idt)
for table in $(msiinfo tables package.msi | grep -v '^_'); do
  msiinfo export package.msi "$table" >"$table.idt"
  if [ "$table" = Property ]; then
    perl -pi -e "s/^(SecureCustomProperties\t[^\r\n]*)/\$1;$secure/" Property.idt
    grep -q "^SecureCustomProperties.*;$secure" Property.idt ||
      { echo "build-msi: no SecureCustomProperties in the Property table" >&2; exit 1; }
  elif ! grep -q "$marked" "$table.idt"; then
    continue
  fi
  unmark <"$table.idt" >"$table.hr.idt"
  imports+=(-i "$table.hr.idt")
done
msibuild package.msi "${imports[@]}"

summary() { msiinfo suminfo package.msi | sed -n "s/^$1: //p"; }
language="$(msiinfo export package.msi Property | sed -n 's/^ProductLanguage\t\([0-9]*\).*/\1/p')"
# libmsi stores a summary text's bytes as they are given.
in_1250() { unmark | iconv -f UTF-8 -t CP1250; }
msibuild package.msi -s "$(summary Subject | in_1250)" "$(summary Author | in_1250)" "$platform;$language" \
  "$(summary 'Revision number (UUID)')"

# Nothing may keep a marker: a table or summary text that did would show
# ~XXXX~ on Windows.
for table in $(msiinfo tables package.msi | grep -v '^_'); do
  msiinfo export package.msi "$table" >"$table.idt"
  if grep -q "$marked" "$table.idt"; then
    echo "build-msi: the table $table still holds a marked letter" >&2
    exit 1
  fi
done
if msiinfo suminfo package.msi | grep -q "$marked"; then
  echo "build-msi: a summary text other than the subject and author holds a letter outside ASCII" >&2
  exit 1
fi
mv package.msi "$output"
