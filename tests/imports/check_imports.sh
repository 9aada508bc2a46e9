#!/usr/bin/env bash
# Checks that entry.exe starts on Windows 7 SP1: it imports no function that
# is not on the list of those Windows 7 SP1 has (windows7_sp1.txt, and for
# the x86 build windows7_sp1_x86.txt too), and its header asks for no newer
# system than Windows 7 (6.1). An x86 entry.exe's header also says it is
# large address aware (4 GB on a 64-bit Windows).
# Usage: check_imports.sh ENTRY_EXE
set -euo pipefail
exe="$1"
lists=("$(dirname "$0")/windows7_sp1.txt")
# This objdump reads x86 programs too.
objdump=x86_64-w64-mingw32-objdump
"$objdump" -f "$exe" | grep -q 'file format pei-i386' && lists+=("$(dirname "$0")/windows7_sp1_x86.txt")

header="$("$objdump" -p "$exe")"
# "DLL function" for each import, the DLL's name in capitals.
imports="$(awk -F'\t' '/^\tDLL Name: /{dll = toupper(substr($2, 11)); next}
  /^\t[0-9a-f]+\t/ {split($3, a, " "); if (dll != "" && a[2] != "") print dll, a[2]}' <<<"$header" | sort -u)"
[ -n "$imports" ] || { echo "FAIL: no imports found in $exe" >&2; exit 1; }
allowed="$(cat "${lists[@]}" | grep -v '^#' | awk 'NF == 2 {print toupper($1), $2}' | sort -u)"
unknown="$(comm -23 <(echo "$imports") <(echo "$allowed"))"
if [ -n "$unknown" ]; then
  echo "FAIL: entry.exe imports functions not known to be in Windows 7 SP1:" >&2
  echo "$unknown" | sed 's/^/  /' >&2
  echo "Look them up at run time (GetProcAddress), or add them to ${lists[*]: -1} once checked." >&2
  exit 1
fi

version() { awk -v key="$1" '$1 == key {print $2}' <<<"$header"; }
for kind in OSystem Subsystem; do
  major="$(version "Major${kind}Version")" minor="$(version "Minor${kind}Version")"
  [ $((major * 100 + minor)) -le 601 ] || { echo "FAIL: the header asks for $kind version $major.$minor, newer than Windows 7 (6.1)" >&2; exit 1; }
done
if [ "${#lists[@]}" -gt 1 ] && ! grep -q 'large address aware' <<<"$header"; then
  echo "FAIL: the x86 entry.exe is not large address aware" >&2
  exit 1
fi
echo "PASS: $(wc -l <<<"$imports") imports, all in Windows 7 SP1"
