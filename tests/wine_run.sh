#!/usr/bin/env bash
# ctest's way of running a Windows test program: wine_run.sh WINE PROGRAM ARGS,
# on the desktop the test holds.
source "$(dirname "$0")/desktop.bash"
exec "$@"
