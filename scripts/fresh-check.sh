#!/usr/bin/env bash
# Checks that the README's two commands work on a fresh Debian machine: builds
# a clean Debian root (mmdebstrap, minimal variant), puts a clone of this
# repository's committed HEAD in it, and there, as root, runs
#   bash scripts/test.sh          (installs what it needs, builds, tests)
#   bash scripts/run.sh           (under a private Xvfb, closed with Esc)
# Nothing is installed in that root but what the project's scripts install.
# Slow (it downloads and builds everything): run it by hand, as root, before
# a change to the scripts lands.   Usage: bash scripts/fresh-check.sh [DIR]
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
[ "$(id -u)" -eq 0 ] || { echo "fresh-check: run it as root" >&2; exit 1; }

if ! command -v mmdebstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null ||
    { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap >/dev/null; }
fi

keep="${1:-}"
root="${1:-$(mktemp -d /tmp/entry-fresh.XXXXXX)}"
mounts=()
cleanup() {
  set +e
  [ -x "$root/usr/bin/wineserver" ] &&
    chroot "$root" /usr/bin/env HOME=/root WINEPREFIX=/root/.local/share/entry-wine /usr/bin/wineserver -k 2>/dev/null
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}"; done
  [ -z "$keep" ] && rm -rf --one-file-system "$root"
}
trap cleanup EXIT
started=$SECONDS

suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
echo "== fresh-check: a clean Debian $suite root in $root"
rmdir "$root" 2>/dev/null || true
mmdebstrap --variant=minbase --include=ca-certificates "$suite" "$root" >/dev/null
echo "== fresh-check: root ready after $((SECONDS - started)) s"

bind() { mkdir -p "$root$1"; mount --bind "$1" "$root$1"; mounts+=("$root$1"); }
bind /proc; bind /sys; bind /dev; bind /dev/pts
mkdir -p "$root/tmp" "$root/dev/shm"
mount -t tmpfs tmpfs "$root/tmp"; mounts+=("$root/tmp")
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

git clone -q "$repo" "$root/root/src"

in_root() { chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb bash -c "$1"; }

echo "== fresh-check: README test command"
t=$SECONDS
in_root 'cd /root/src && bash scripts/test.sh'
echo "== fresh-check: test command passed in $((SECONDS - t)) s"

echo "== fresh-check: README run command, under Xvfb, closed with Esc"
t=$SECONDS
in_root '
set -euo pipefail
mkdir -p "/root/Glazba Čaša" && cd "/root/Glazba Čaša"
source /root/src/tests/desktop.bash
start_xvfb
trap "kill $XVFB_PID" EXIT
export DISPLAY="$XVFB_DISPLAY"
bash /root/src/scripts/run.sh >/tmp/run.log 2>&1 &
run=$!
for _ in $(seq 120); do
  id="$(LC_ALL=C.UTF-8 xdotool search --onlyvisible --name "unos pjesama" 2>/dev/null | head -1)" && [ -n "$id" ] && break
  sleep 1
done
[ -n "${id:-}" ] || { cat /tmp/run.log; echo "fresh-check: the tool window never showed" >&2; exit 1; }
LC_ALL=C.UTF-8 xdotool windowfocus --sync "$id"
sleep 0.5
LC_ALL=C.UTF-8 xdotool key Escape
wait "$run" || { cat /tmp/run.log; echo "fresh-check: run.sh failed" >&2; exit 1; }
ls QV*.log >/dev/null || { echo "fresh-check: no play log in the folder" >&2; exit 1; }
echo "the tool started in $(pwd), wrote $(ls QV*.log) and closed with Esc"
'
echo "== fresh-check: run command passed in $((SECONDS - t)) s"
echo "== fresh-check: passed in $((SECONDS - started)) s"
