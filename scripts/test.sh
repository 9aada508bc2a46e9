#!/usr/bin/env bash
# Builds the tool and its tests and runs every test: the unit tests natively
# (with AddressSanitizer and UBSan), the same unit tests built for Windows
# under Wine, and the window and end-to-end tests under Wine with a private
# Xvfb. The benchmarks are not built here (see .ci/run).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs="$(nproc)"
started=$SECONDS
layer_started=$SECONDS
layer_done() { echo "== $1: $((SECONDS - layer_started)) s"; layer_started=$SECONDS; }

echo "== native build (sanitizers)"
cmake --preset linux-asan >/dev/null
cmake --build --preset linux-asan -j "$jobs"
layer_done "native build"

# A small file system for the full-disk tests, when this machine allows it.
smalldisk="$(mktemp -d /tmp/entry-smalldisk.XXXXXX)"
mounted=0
cleanup() {
  [ "$mounted" = 1 ] && umount "$smalldisk" 2>/dev/null || true
  rmdir "$smalldisk" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  [ -n "${WINEPREFIX:-}" ] && { WINEPREFIX="$WINEPREFIX" "${WINESERVER:-wineserver}" -k 2>/dev/null || true; rm -rf "$WINEPREFIX"; }
}
trap cleanup EXIT
if mount -t tmpfs -o size=64k tmpfs "$smalldisk" 2>/dev/null; then
  mounted=1
  export ENTRY_SMALL_DISK="$smalldisk"
else
  echo "note: no small file system could be mounted (needs root); full-disk tests are skipped"
fi

echo "== native unit tests"
ctest --preset linux-asan -j "$jobs"
layer_done "native unit tests"

echo "== Windows build"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
layer_done "Windows build"

echo "== Windows tests under Wine"
source scripts/wine-env.sh
# Window tests need a display: a private Xvfb server.
if [ -z "${DISPLAY:-}" ] || [ "${ENTRY_OWN_DISPLAY:-1}" = 1 ]; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY="$display"
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
fi
"$WINE" wineboot -i >/dev/null 2>&1 || true
# Keep one wineserver for the whole run: each test program then starts fast.
"$WINESERVER" -p 2>/dev/null || true
ctest --preset windows -j "$jobs"
layer_done "Windows tests"
echo "== all tests passed in $((SECONDS - started)) s"
