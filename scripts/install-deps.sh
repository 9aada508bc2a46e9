#!/usr/bin/env bash
# Installs, with apt-get, every Debian package that building, running and
# testing the tool needs. Does nothing when they are all there already.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang-format googletest libgtest-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix wine wine64 locales xvfb xauth xdotool x11-xserver-utils imagemagick
  wixl msitools
  # The x86 build and its tests: a 32-bit Windows is a 32-bit Wine prefix.
  g++-mingw-w64-i686-posix wine32:i386
)

# Wine maps file names through the Unix locale: without a generated
# hr_HR.UTF-8 it falls back to ASCII and cannot open a folder with Croatian
# letters in its name. Its ANSI code page (1250) comes from the same name.
# The tests also run the tool as operators whose Windows has another code
# page: en_US (1252), ru_RU (1251) and ja_JP (932).
locales=(hr_HR en_US ru_RU ja_JP)
ensure_locales() {
  local missing_locales=() name
  for name in "${locales[@]}"; do
    locale -a 2>/dev/null | grep -qix "$name.utf-\?8" || missing_locales+=("$name")
  done
  [ ${#missing_locales[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: the locales ${missing_locales[*]} (UTF-8) are not generated; run this as root to generate them." >&2
    return 1
  fi
  echo "install-deps: generating the locales ${missing_locales[*]} (UTF-8)"
  for name in "${missing_locales[@]}"; do
    sed -i "s/^# *\($name.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$name.UTF-8 UTF-8" /etc/locale.gen || echo "$name.UTF-8 UTF-8" >>/etc/locale.gen
  done
  locale-gen >/dev/null
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  ensure_locales
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}; run this as root to install them." >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# wine32 is a package of the i386 architecture, which apt must know first.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
ensure_locales
