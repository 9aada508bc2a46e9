# Sourced by the scripts that run Windows programs: a Wine 64-bit prefix of
# our own and a locale whose ANSI code page is 1250.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=hr_HR.UTF-8
export WINEARCH=win64
if [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX="$(mktemp -d /tmp/entry-wine.XXXXXX)"
  export WINEPREFIX
fi
# Under Debian the 64-bit loader is wine64 (there is no 32-bit wine here).
WINE="$(command -v wine64 || true)"
[ -n "$WINE" ] || WINE=/usr/lib/wine/wine64
[ -x "$WINE" ] || WINE="$(command -v wine)"
WINESERVER="$(command -v wineserver || true)"
[ -n "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver64
export WINE WINESERVER
