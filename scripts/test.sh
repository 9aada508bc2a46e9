#!/usr/bin/env bash
# Builds the tool and its tests and runs every test: the unit tests natively
# (with AddressSanitizer and UBSan), the same unit tests built for Windows
# under Wine, and the window and end-to-end tests under Wine with a private
# Xvfb. The benchmarks are not built here (see .ci/run).
#
#   bash scripts/test.sh --windows-only [ctest arguments]
# runs only the Windows tests, on the builds already made, for example again
# and again, or one of them: --windows-only -R e2e.tab_stops
set -euo pipefail
cd "$(dirname "$0")/.."

windows_only=0
if [ "${1:-}" = --windows-only ]; then
  windows_only=1
  shift
fi

jobs="$(nproc)"
started=$SECONDS
layer_started=$SECONDS
layer_done() { echo "== $1: $((SECONDS - layer_started)) s"; layer_started=$SECONDS; }

if [ "$windows_only" = 0 ]; then
  bash scripts/install-deps.sh
  echo "== format"
  bash scripts/check-format.sh
  echo "== includes"
  bash scripts/check-includes.sh
  echo "== native build (sanitizers)"
  cmake --preset linux-asan >/dev/null
  cmake --build --preset linux-asan -j "$jobs"
  layer_done "native build"
fi

# A small file system for the full-disk tests, when this machine allows it.
smalldisk="$(mktemp -d /tmp/entry-smalldisk.XXXXXX)"
mounted=0
xvfb_pids=()
prefixes=()
cleanup() {
  [ "$mounted" = 1 ] && umount "$smalldisk" 2>/dev/null || true
  rmdir "$smalldisk" 2>/dev/null || true
  for pid in "${xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for prefix in "${prefixes[@]}"; do
    WINEPREFIX="$prefix" "${WINESERVER:-wineserver}" -k 2>/dev/null || true
    rm -rf "$prefix"
  done
}
trap cleanup EXIT
if mount -t tmpfs -o size=64k tmpfs "$smalldisk" 2>/dev/null; then
  mounted=1
  export ENTRY_SMALL_DISK="$smalldisk"
else
  echo "note: no small file system could be mounted (needs root); full-disk tests are skipped"
fi

if [ "$windows_only" = 0 ]; then
  echo "== native unit tests"
  ctest --preset linux-asan -j "$jobs"
  layer_done "native unit tests"
  echo "== Windows build"
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j "$jobs"
  layer_done "Windows build"
fi

echo "== Windows tests under Wine"
# Tests that open windows run on desktops of their own, one test at a time on
# each (tests/desktop.bash, tests/desktops.json): a private Xvfb server and a
# Wine prefix per desktop. The other tests, which run side by side, share a
# further display and prefix.
source tests/desktop.bash
desktops=2
displays=()
for id in $(seq 0 "$desktops"); do
  start_xvfb
  displays+=("$XVFB_DISPLAY")
  xvfb_pids+=("$XVFB_PID")
  prefixes+=("$(mktemp -d /tmp/entry-wine.XXXXXX)")
  [ "$id" = "$desktops" ] ||
    export "ENTRY_DESKTOP_${id}_DISPLAY=$XVFB_DISPLAY" "ENTRY_DESKTOP_${id}_WINEPREFIX=${prefixes[$id]}"
done
# The last display and prefix made are the shared ones.
export WINEPREFIX="${prefixes[$desktops]}" DISPLAY="${displays[$desktops]}"
source scripts/wine-env.sh
boots=()
for id in $(seq 0 "$desktops"); do
  # Each prefix boots on its own display: wineboot's explorer.exe holds the
  # prefix's desktop window, and keeps it for the test programs that start
  # within a second of the last one's end. On another display its windows are
  # another X server's: a test's first ClipCursor (the size grip's loop)
  # unmapped a window its own server did not know, and Xlib ended the test.
  # Keep one wineserver per prefix for the whole run: each test program then
  # starts fast.
  (export DISPLAY="${displays[$id]}" WINEPREFIX="${prefixes[$id]}"
   "$WINE" wineboot -i >/dev/null 2>&1 || true
   "$WINESERVER" -p 2>/dev/null || true) &
  boots+=($!)
done
wait "${boots[@]}"
# Wine's own processes (services.exe, explorer.exe and the rest) are started
# by the first program of a prefix, inherit its error output and last until
# the prefix's last program ends. Were a test program of the shared prefix
# the first, ctest would wait on its output until every other test running
# beside it was done, and fail it when that took longer than its limit. A
# command interpreter that reads from this script for the whole run starts
# them instead, with its output elsewhere; it ends when this script does.
# (A desktop runs one test at a time, so its prefix empties after each.)
ready="$(mktemp -u /tmp/entry-ready.XXXXXX)"
exec {keeper}> >("$WINE" cmd /k >/dev/null 2>&1)
echo "type nul > Z:${ready//\//\\}" >&"$keeper"
deadline=$((SECONDS + 180))
until [ -e "$ready" ] || [ $SECONDS -ge $deadline ]; do sleep 0.2; done
[ -e "$ready" ] || echo "note: Wine's own processes did not start within 180 s"
rm -f "$ready"
ctest --preset windows -j "$jobs" "$@"
layer_done "Windows tests"
echo "== all tests passed in $((SECONDS - started)) s"
