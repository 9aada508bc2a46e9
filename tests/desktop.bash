# Sourced by what runs a Windows program for ctest: a test that holds one of
# the run's desktops (the ctest resource "desktops", one test at a time on
# each) gets that desktop's X display and Wine prefix. scripts/test.sh starts
# them and names them in ENTRY_DESKTOP_<id>_DISPLAY and
# ENTRY_DESKTOP_<id>_WINEPREFIX; ctest names the desktop a test holds in
# CTEST_RESOURCE_GROUP_0_DESKTOPS ("id:1,slots:1"). Without them the test
# keeps the display and prefix it was given.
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
