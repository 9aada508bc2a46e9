#!/usr/bin/env bash
# The figures of bench/build_figures_win.sh for the x64 build (in a 64-bit
# prefix) and the x86 build (in a 32-bit prefix, a 32-bit Windows), one
# after the other in one run (so that neither slows the other), printed side
# by side. Build the benchmarks of
# both first: cmake --build --preset windows --target bench/all, and the same
# with --preset windows-x86. The tests do not run it.
#   bash bench/x86_and_x64_win.sh
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(mktemp -d /tmp/entry-bench.XXXXXX)"
trap 'rm -rf "$out"' EXIT
ENTRY_WINEARCH=win64 bash bench/build_figures_win.sh build/windows >"$out/x64"
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  ENTRY_WINEARCH=win32 bash bench/build_figures_win.sh build/windows-x86 >"$out/x86"
else
  echo "(this machine cannot run 32-bit programs: no figures for x86)" >"$out/x86"
fi
{ echo "x64 build, 64-bit prefix"; cat "$out/x64"; } >"$out/x64.shown"
{ echo "x86 build, 32-bit prefix"; cat "$out/x86"; } >"$out/x86.shown"
pr -m -t -w 200 "$out/x64.shown" "$out/x86.shown"
