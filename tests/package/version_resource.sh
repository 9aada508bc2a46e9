#!/usr/bin/env bash
# entry.exe's version resource as Explorer's Properties read it
# (GetFileVersionInfoW, VerQueryValueW): the project's version, fixed and as
# text, in a Croatian block of code page 1250 with the product's name.
#   version_resource.sh ENTRY_EXE PACKAGE_PROBE VERSION
set -euo pipefail
source "$(dirname "$0")/../../scripts/wine-env.sh"
exe="$(realpath "$1")" probe="$(realpath "$2")" version="$3"

got="$("$WINE" "$probe" version "Z:${exe//\//\\}" | tr -d '\r')" || { echo "FAIL: no version resource in $exe" >&2; exit 1; }
expected="file: $version.0
product: $version.0
translation: 041A04E2
CompanyName: Radio evidencija
FileDescription: Ručni unos pjesama
FileVersion: $version
InternalName: entry
OriginalFilename: entry.exe
ProductName: Ručni unos pjesama
ProductVersion: $version"
if [ "$got" != "$expected" ]; then
  echo "FAIL: the version resource differs (- expected, + found):" >&2
  diff <(echo "$expected") <(echo "$got") >&2 || true
  exit 1
fi
echo "PASS: version $version in entry.exe's version resource"
