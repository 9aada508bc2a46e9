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

# Wine starts a program in C:\windows when it cannot open the folder it is
# given, and the tool would then read and write its files there, out of the
# operator's sight. Ask Wine where it would start, and stop if it is not here.
cd "$here"
started_in="$("$WINE" cmd /c cd 2>/dev/null | tr -d '\r')"
if [ "${started_in,,}" = 'c:\windows' ] && [ "$here" != "$WINEPREFIX/drive_c/windows" ]; then
  echo "run.sh: Wine cannot use the folder you are in ($here); the tool was not started." >&2
  echo "run.sh: its name cannot be read in the locale $LC_ALL (is hr_HR.UTF-8 generated? bash scripts/install-deps.sh does it)." >&2
  exit 3
fi
exec "$WINE" "$root/build/windows/app/entry.exe"
