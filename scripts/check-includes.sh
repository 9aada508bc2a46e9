#!/usr/bin/env bash
# Checks that the layers' includes point only down:
#   platform/     includes none of records/, autocomplete/, app/;
#   records/      includes neither autocomplete/ nor app/;
#   autocomplete/ includes neither records/ nor app/;
# that the dropdown's window files never reach its accessible object (the
# object uses the window, not the other way round), nor platform/win32/'s
# Wnd and WinApp each other; and that nothing the portable targets compile
# (platform_core, records, autocomplete_model, app_core, as their CMakeLists
# name them), nor any header those files reach, includes platform/win32/.
# Names each offending file and line; exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

found=0
offend() {
  echo "check-includes: $1: includes \"$2\": $3"
  found=1
}

# The project includes of a file, one "line header" a line.
project_includes() {
  grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$1" | sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1 \2/' || true
}

# check_layer FOLDER FORBIDDEN...: no file under FOLDER includes a header of
# the FORBIDDEN folders.
check_layer() {
  local folder="$1"; shift
  local file line header above
  while IFS= read -r file; do
    while read -r line header; do
      for above in "$@"; do
        if [[ "$header" == "$above/"* ]]; then
          offend "$file:$line" "$header" "$folder/ may not include $above/"
        fi
      done
    done < <(project_includes "$file")
  done < <(find "$folder" -name '*.h' -o -name '*.cpp' | sort)
}
check_layer platform records autocomplete app
check_layer records autocomplete app
check_layer autocomplete records app

# check_unreached WHY FORBIDDEN FILE...: none of the files includes one of
# the FORBIDDEN headers (a space-separated list), directly or through the
# project headers it includes.
check_unreached() {
  local why="$1" forbidden=" $2 "; shift 2
  local start file line header i
  for start in "$@"; do
    [ -f "$start" ] || { offend "$start" "-" "named in check-includes.sh but missing"; continue; }
    local -a queue=("$start")
    local -A reached=(["$start"]=1)
    for ((i = 0; i < ${#queue[@]}; i++)); do
      file="${queue[$i]}"
      while read -r line header; do
        if [[ "$forbidden" == *" $header "* ]]; then
          offend "$file:$line" "$header" "$why$([ "$file" = "$start" ] || echo " (reached from $start)")"
        elif [ -f "$header" ] && [ -z "${reached[$header]:-}" ]; then
          reached[$header]=1
          queue+=("$header")
        fi
      done < <(project_includes "$file")
    done
    unset reached
  done
}
check_unreached "the dropdown's window may not use its accessible object" autocomplete/AutoCompleteListAccessible.h \
  autocomplete/AutoCompleteList.{h,cpp} autocomplete/AutoCompleteListFrame.cpp \
  autocomplete/AutoCompleteListPainter.{h,cpp} autocomplete/AutoCompleteListAnnouncer.{h,cpp}
check_unreached "Wnd may not use WinApp" platform/win32/WinApp.h platform/win32/Wnd.{h,cpp}
check_unreached "WinApp may not use Wnd" platform/win32/Wnd.h platform/win32/WinApp.{h,cpp}

# The sources a library of FOLDER/CMakeLists.txt lists in add_library(NAME ...).
library_sources() {
  sed -n "/add_library($2[[:space:]]/,/)/p" "$1/CMakeLists.txt" | grep -o '[A-Za-z0-9_${}]*\.cpp' |
    sed "s|^|$1/|" || true
}

# Every file the portable targets compile, and every project header they
# reach, breadth first from the sources.
portable=()
for file in $(library_sources platform platform_core) $(library_sources records records) \
  $(library_sources autocomplete autocomplete_model) $(library_sources app app_core); do
  if [[ "$file" == *'${PLATFORM_SUFFIX}'* ]]; then
    portable+=("${file//'${PLATFORM_SUFFIX}'/posix}" "${file//'${PLATFORM_SUFFIX}'/win}")
  else
    portable+=("$file")
  fi
done
[ ${#portable[@]} -gt 0 ] || { echo "check-includes: no portable sources found in the CMakeLists"; exit 1; }
declare -A seen=()
for file in "${portable[@]}"; do seen[$file]=1; done
for ((i = 0; i < ${#portable[@]}; i++)); do
  file="${portable[$i]}"
  [ -f "$file" ] || { offend "$file" "-" "listed in a CMakeLists but missing"; continue; }
  while read -r line header; do
    if [[ "$header" == platform/win32/* ]]; then
      offend "$file:$line" "$header" "a portable target may not include platform/win32/"
    elif [ -f "$header" ] && [ -z "${seen[$header]:-}" ]; then
      seen[$header]=1
      portable+=("$header")
    fi
  done < <(project_includes "$file")
done

if [ "$found" = 1 ]; then
  echo "check-includes: includes must point down: platform <- records, autocomplete <- app;" \
    "only platform_win32 and the Windows-only targets use platform/win32/;" \
    "the dropdown's window never reaches its accessible object, nor Wnd and WinApp each other"
  exit 1
fi
echo "check-includes: ${#portable[@]} portable files, every layer's includes point down"
