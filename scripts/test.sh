#!/usr/bin/env bash
# Builds the tool and its tests and runs every test: the unit tests natively
# (with AddressSanitizer and UBSan), the same unit tests built for Windows
# under Wine, and the window and end-to-end tests under Wine with a private
# Xvfb; all Windows tests twice, for the x64 build in 64-bit Wine prefixes
# and for the x86 build in 32-bit ones (a 32-bit Windows). The benchmarks
# are not built here (see .ci/run).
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

# A small file system for the native full-disk tests, when this machine
# allows it (each build's Windows tests mount one of their own).
smalldisk="$(mktemp -d /tmp/entry-smalldisk.XXXXXX)"
mounted=0
cleanup() {
  [ "$mounted" = 1 ] && umount "$smalldisk" 2>/dev/null || true
  rmdir "$smalldisk" 2>/dev/null || true
}
trap cleanup EXIT
if [ "$windows_only" = 1 ]; then
  :
elif mount -t tmpfs -o size=64k tmpfs "$smalldisk" 2>/dev/null; then
  mounted=1
  export ENTRY_SMALL_DISK="$smalldisk"
else
  echo "note: no small file system could be mounted (needs root); full-disk tests are skipped"
fi

if [ "$windows_only" = 0 ]; then
  echo "== native unit tests"
  ctest --preset linux-asan -j "$jobs"
  layer_done "native unit tests"
  for preset in windows windows-x86; do
    echo "== Windows build ($preset)"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
  done
  layer_done "Windows builds"
fi

# The x86 build's tests need a kernel that runs 32-bit programs (IA-32
# emulation), as Wine's 32-bit loader is one.
x86_runs=1
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  x86_runs=0
  echo "note: this machine cannot run 32-bit programs (no IA-32 emulation in its kernel, or no wine32): the x86 build's Windows tests are skipped, but for its imports check"
fi

# The Windows tests of one build (PRESET, in Wine prefixes of the kind
# WINEARCH), with ctest's arguments after them. Run in a subshell of its own
# (so its variables need no "local"): its displays, prefixes and small disk
# go with it.
windows_tests() (
  preset="$1" arch="$2"
  shift 2
  export ENTRY_WINEARCH="$arch"
  # A small file system for the full-disk tests, when this machine allows it.
  unset ENTRY_SMALL_DISK
  mounted=0 xvfb_pids=() prefixes=()
  smalldisk="$(mktemp -d /tmp/entry-smalldisk.XXXXXX)"
  cleanup() {
    [ "$mounted" = 1 ] && umount "$smalldisk" 2>/dev/null || true
    rmdir "$smalldisk" 2>/dev/null || true
    rm -f "${spec:-}"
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

  # Tests that open windows run on desktops of their own, one test at a time
  # on each (tests/desktop.bash, tests/desktops.json): a private Xvfb server
  # and a Wine prefix per desktop. The other tests, which run side by side,
  # share a further display and prefix. Only what the chosen tests need is
  # started: a desktop for one test that holds one, two for more (or for one
  # that holds two), the shared ones for any test that holds none.
  listing="$(ctest --preset "$preset" -N --show-only=json-v1 "$@")"
  chosen="$(grep -c '^ *"backtrace" :' <<<"$listing" || true)"
  on_desktops="$(grep -c '"name" : "RESOURCE_GROUPS"' <<<"$listing" || true)"
  held="$(grep -c '"requirements" :' <<<"$listing" || true)"
  desktops=2
  [ "$on_desktops" -gt 1 ] || desktops="$held"
  shared=0
  [ "$chosen" -le "$on_desktops" ] || shared=1
  echo "$chosen tests: $desktops desktops$([ "$shared" = 0 ] || echo " and the shared prefix")"
  spec="$(mktemp /tmp/entry-desktops.XXXXXX)"
  spec_desktops=()
  for id in $(seq 0 $((desktops - 1))); do spec_desktops+=("{ \"id\": \"$id\", \"slots\": 1 }"); done
  (IFS=,; printf '{ "version": { "major": 1, "minor": 0 }, "local": [ { "desktops": [ %s ] } ] }\n' \
    "${spec_desktops[*]}") >"$spec"
  source tests/desktop.bash
  displays=()
  for id in $(seq 0 $((desktops + shared - 1))); do
    start_xvfb
    displays+=("$XVFB_DISPLAY")
    xvfb_pids+=("$XVFB_PID")
    prefixes+=("$(mktemp -d /tmp/entry-wine.XXXXXX)")
    [ "$id" = "$desktops" ] ||
      export "ENTRY_DESKTOP_${id}_DISPLAY=$XVFB_DISPLAY" "ENTRY_DESKTOP_${id}_WINEPREFIX=${prefixes[$id]}"
  done
  # The last display and prefix made are the shared ones.
  if [ "$shared" = 1 ]; then
    export WINEPREFIX="${prefixes[$desktops]}" DISPLAY="${displays[$desktops]}"
  fi
  source scripts/wine-env.sh
  boots=()
  for id in $(seq 0 $((desktops + shared - 1))); do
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
  [ ${#boots[@]} = 0 ] || wait "${boots[@]}"
  # Wine's own processes (services.exe, explorer.exe and the rest) are started
  # by the first program of a prefix, inherit its error output and last until
  # the prefix's last program ends. Were a test program of the shared prefix
  # the first, ctest would wait on its output until every other test running
  # beside it was done, and fail it when that took longer than its limit. A
  # command interpreter that reads from this script for the whole run starts
  # them instead, with its output elsewhere; it ends when this script does.
  # (A desktop runs one test at a time, so its prefix empties after each.)
  if [ "$shared" = 1 ]; then
    ready="$(mktemp -u /tmp/entry-ready.XXXXXX)"
    exec {keeper}> >("$WINE" cmd /k >/dev/null 2>&1)
    echo "type nul > Z:${ready//\//\\}" >&"$keeper"
    deadline=$((SECONDS + 180))
    until [ -e "$ready" ] || [ $SECONDS -ge $deadline ]; do sleep 0.2; done
    [ -e "$ready" ] || echo "note: Wine's own processes did not start within 180 s"
    rm -f "$ready"
  fi
  ctest --preset "$preset" -j "$jobs" --resource-spec-file "$spec" "$@"
)

# Each build's tests keep about four cores busy (two desktops, Wine's own
# processes, the tests beside them): with fewer than eight, one build after
# the other, each with every core; with more, both at once, each with half.
if [ "$x86_runs" = 0 ]; then
  echo "== Windows tests under Wine, x64"
  windows_tests windows win64 "$@"
  echo "== the x86 build's imports"
  ctest --preset windows-x86 -R '^imports\.'
elif [ "$jobs" -ge 8 ]; then
  echo "== Windows tests under Wine, x64 and x86 side by side ($jobs cores)"
  jobs=$((jobs / 2))
  (windows_tests windows win64 "$@" 2>&1 | sed -u 's/^/[x64] /') &
  x64_tests=$!
  (windows_tests windows-x86 win32 "$@" 2>&1 | sed -u 's/^/[x86] /') &
  x86_tests=$!
  status=0
  wait "$x64_tests" || status=1
  wait "$x86_tests" || status=1
  [ "$status" = 0 ]
else
  echo "== Windows tests under Wine, x64 ($jobs cores: one build after the other)"
  windows_tests windows win64 "$@"
  echo "== Windows tests under Wine, x86 (in 32-bit prefixes, a 32-bit Windows)"
  windows_tests windows-x86 win32 "$@"
fi
layer_done "Windows tests"
echo "== all tests passed in $((SECONDS - started)) s"
