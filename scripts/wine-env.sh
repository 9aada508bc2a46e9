# Sourced by the scripts that run Windows programs: a Wine prefix of our own
# and a locale whose ANSI code page is 1250. The prefix is a 64-bit Windows,
# or with ENTRY_WINEARCH=win32 a 32-bit one (the x86 build's tests).
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=hr_HR.UTF-8
export WINEARCH="${ENTRY_WINEARCH:-win64}"
if [ -z "${WINEPREFIX:-}" ]; then
  WINEPREFIX="$(mktemp -d /tmp/entry-wine.XXXXXX)"
  export WINEPREFIX
fi
# Wine's loader for a prefix of the kind given (win64 or win32). Debian keeps
# both off PATH, in /usr/lib/wine: wine64 for a 64-bit prefix (it starts the
# 32-bit loader itself for a 32-bit program), wine (package wine32:i386) for
# a 32-bit one.
wine_loader() {
  local loader
  if [ "$1" = win32 ]; then
    loader=/usr/lib/wine/wine
  else
    loader="$(command -v wine64 || true)"
    [ -n "$loader" ] || loader=/usr/lib/wine/wine64
  fi
  [ -x "$loader" ] || loader="$(command -v wine)"
  echo "$loader"
}
WINE="$(wine_loader "$WINEARCH")"
WINESERVER="$(command -v wineserver || true)"
[ -n "$WINESERVER" ] || WINESERVER=/usr/lib/wine/wineserver64
export WINE WINESERVER
