# Steps of the package tests, sourced after the end-to-end harness (which
# gives the prefix, $WINE and fail): msiexec, the shortcuts, the registry and
# the installed products as Windows Installer leaves them. PACKAGE_PROBE is
# the package probe built with the tests.

name='Ručni unos pjesama'
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# The processor a package is for, x64 or x86, from its summary's platform.
package_arch() {
  case "$(msiinfo suminfo "$1" | sed -n 's/^Template: //p')" in
    x64\;*) echo x64 ;;
    Intel\;*) echo x86 ;;
    *) fail "the package $1 names no platform that Windows Installer knows" ;;
  esac
}
# Where a package for ARCH installs the program in this prefix: $program (a
# Linux path) and $program_win (as a shortcut names it). An x86 package on a
# 64-bit Windows goes to Program Files (x86).
program_folder_for() {
  local folder='Program Files'
  [ "$1" = x86 ] && [ "$WINEARCH" = win64 ] && folder='Program Files (x86)'
  program="$WINEPREFIX/drive_c/$folder/$name"
  program_win="C:\\$folder\\$name"
}

# (No process maps the installed program.)
tool_ended() { ! grep -qsF "$program/entry.exe" /proc/[0-9]*/maps; }
# A message box on the desktop (msiexec's): its text in $refusal, and OK.
refusal=""
refusal_shown() {
  refusal="$("$WINE" "$PACKAGE_PROBE" messagebox 2>/dev/null | tr -d '\r' | sed -n 's/^text: //p')"
  [ -n "$refusal" ]
}

# Runs msiexec with the given arguments, its log in $E2E_WORK/msiexec.log
# (Wine writes it in code page 1250); the status is msiexec's.
msiexec() {
  "$WINE" msiexec "$@" /l*v "$(winpath "$E2E_WORK/msiexec.log")" >>"$E2E_WINE_LOG" 2>&1
}
install_ok() { msiexec /i "$@" /qn || fail "msiexec /i $* /qn ended with $?"; }

# The one shortcut of that name in the Start menu or on the desktop, for all
# users (where Windows puts a per-machine one) or for the user (where Wine
# does); empty when there is none.
shortcut() {
  local where="$1" found=()
  if [ "$where" = menu ]; then
    found=("$WINEPREFIX"/drive_c/ProgramData/Microsoft/Windows/'Start Menu'/Programs/"$name.lnk"
      "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/'Start Menu'/Programs/"$name.lnk")
  else
    found=("$WINEPREFIX"/drive_c/users/*/Desktop/"$name.lnk")
  fi
  local existing=() file
  for file in "${found[@]}"; do [ -f "$file" ] && existing+=("$file"); done
  [ ${#existing[@]} -le 1 ] || fail "more than one $where shortcut: ${existing[*]}"
  printf '%s' "${existing[@]}"
}
# What a shortcut starts: "target|folder|description".
shortcut_facts() {
  "$WINE" "$PACKAGE_PROBE" shortcut "$(winpath "$1")" | tr -d '\r' |
    sed -n 's/^target: //p; s/^folder: //p; s/^description: //p' | paste -sd'|'
}
# The shortcut (menu or desktop) starts the installed program in FOLDER.
expect_shortcut() {
  local where="$1" folder="$2" lnk
  lnk="$(shortcut "$where")"
  [ -n "$lnk" ] || fail "no $where shortcut"
  expect_eq "the $where shortcut (target|folder|description)" \
    "$program_win\\entry.exe|$folder|Evidencija emitiranih pjesama" "$(shortcut_facts "$lnk")"
}
# A value of the registry, or nothing: from the 64-bit view, else from the
# 32-bit one (where an x86 package keeps its values on a 64-bit Windows).
reg_value() {
  local view value
  for view in 64 32; do
    # (reg fails for a key that this view lacks.)
    value="$("$WINE" reg query "$1" /v "$2" /reg:$view 2>/dev/null | tr -d '\r' | iconv -f CP852 -t UTF-8 |
      sed -n "s/^ *$2 *REG_SZ *//p")" || true
    [ -z "$value" ] || break
  done
  printf '%s\n' "$value"
}
# The installed products, one a line, with the version that "Apps &
# features" shows.
products() {
  local line
  "$WINE" uninstaller --list 2>/dev/null | tr -d '\r' | iconv -f CP852 -t UTF-8 | while IFS= read -r line; do
    printf '%s %s\n' "${line#*|||}" \
      "$(reg_value "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${line%%|||*}" DisplayVersion)"
  done
}
# The data folder's files and their contents, to compare before and after.
folder_state() { (cd "$1" && find . -type f | sort | xargs -d '\n' md5sum); }

# A desktop on Windows is never empty (desktop.ini). This prefix's is, and
# Wine's removal of the older product in an upgrade would take the empty
# folder away with its shortcut, leaving the newer one nowhere to put its own.
for desktop in "$WINEPREFIX"/drive_c/users/*/Desktop; do : >"$desktop/desktop.ini"; done
