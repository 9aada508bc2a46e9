#!/usr/bin/env bash
# Builds entry.exe and starts it under Wine in the folder you are in, which is
# where the tool reads titles.txt and performers.txt and writes its play log.
# Needs a desktop session (an X display). On a fresh Debian machine, run it as
# root once: it installs what is missing first.
set -euo pipefail
here="$(pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"

if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no display: DISPLAY is empty. Start it from a desktop session (or set DISPLAY)." >&2
  exit 2
fi

bash "$root/scripts/install-deps.sh"

cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows --target entry -j 2

# A prefix that lasts, so Wine is set up only on the first run.
export WINEPREFIX="${WINEPREFIX:-$HOME/.local/share/entry-wine}"
source "$root/scripts/wine-env.sh"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  echo "run.sh: preparing the Wine prefix $WINEPREFIX (first run only)"
  "$WINE" wineboot -i >/dev/null 2>&1 || true
fi

cd "$here"
exec "$WINE" "$root/build/windows/app/entry.exe"
