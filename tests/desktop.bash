# Sourced by what runs a Windows program for ctest: a test that holds one of
# the run's desktops (the ctest resource "desktops", one test at a time on
# each) gets that desktop's X display and Wine prefix. scripts/test.sh starts
# them and names them in ENTRY_DESKTOP_<id>_DISPLAY and
# ENTRY_DESKTOP_<id>_WINEPREFIX; ctest names the desktop a test holds in
# CTEST_RESOURCE_GROUP_0_DESKTOPS ("id:1,slots:1"). Without them the test
# keeps the display and prefix it was given.
# Starts a private Xvfb on a display number that no other X server holds
# (XVFB_DISPLAY, XVFB_PID), and returns once it takes clients. Xvfb picks the
# number itself as it takes it (-displayfd), so that test runs started side
# by side never share a display, where one run's keys would reach the
# other's windows. Its keyboard map carries the Croatian letters on keys of
# their own. Otherwise xdotool binds a spare key to a letter, presses it and
# unbinds it again; Wine looks the key up when the tool translates it, which
# under load comes after the unbinding, and the letter is lost. -noreset
# keeps the map when the last client leaves (the server would start afresh).
start_xvfb() {
  local deadline=$((SECONDS + 30)) numberfile number=""
  numberfile="$(mktemp /tmp/entry-xvfb.XXXXXX)"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$numberfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  until [ -n "$number" ]; do
    number="$(tr -cd '0-9' <"$numberfile")"
    [ -z "$number" ] || [ "$(tail -c 1 "$numberfile" | od -An -c | tr -d ' ')" = '\n' ] || number=""
    if [ -z "$number" ] && { [ $SECONDS -ge $deadline ] || ! kill -0 "$XVFB_PID" 2>/dev/null; }; then
      rm -f "$numberfile"
      echo "Xvfb did not start" >&2
      return 1
    fi
    [ -n "$number" ] || sleep 0.1
  done
  rm -f "$numberfile"
  XVFB_DISPLAY=":$number"
  local letter letters=()
  for letter in ccaron:Ccaron cacute:Cacute dstroke:Dstroke scaron:Scaron zcaron:Zcaron; do
    letters+=(-e "keycode any = ${letter%:*} ${letter#*:}")
  done
  until xmodmap -display "$XVFB_DISPLAY" "${letters[@]}" 2>/dev/null; do
    if [ $SECONDS -ge $deadline ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
      echo "Xvfb did not start on $XVFB_DISPLAY" >&2
      return 1
    fi
    sleep 0.1
  done
}

use_desktop() {
  local held="${CTEST_RESOURCE_GROUP_0_DESKTOPS:-}"
  [ -n "$held" ] || return 0
  local id="${held#id:}"
  id="${id%%,*}"
  local display_var="ENTRY_DESKTOP_${id}_DISPLAY" prefix_var="ENTRY_DESKTOP_${id}_WINEPREFIX"
  [ -n "${!display_var:-}" ] && export DISPLAY="${!display_var}"
  [ -n "${!prefix_var:-}" ] && export WINEPREFIX="${!prefix_var}"
  return 0
}
use_desktop
