# Shared steps of the end-to-end scripts: start entry.exe under Wine in a
# fresh working folder, find and focus its window, type with real X key
# events, look inside with e2e_probe.exe, and clean up whatever happens.
#
# A script sources this file with the path of entry.exe as $1. Under ctest the
# display and the Wine prefix are those of the desktop the test holds
# (tests/desktop.bash); run by hand, the harness starts its own Xvfb and
# prefix when none is given:
#   bash tests/e2e/entry_workflow.sh build/windows/app/entry.exe
set -euo pipefail

E2E_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
ENTRY_EXE="$(realpath "${1:-$E2E_ROOT/build/windows/app/entry.exe}")"
PROBE_EXE="$(realpath -m "$(dirname "$ENTRY_EXE")/../tests/e2e/e2e_probe.exe")"
E2E_TIMEOUT="${E2E_TIMEOUT:-60}"
# Starting a Wine process is the slowest state to wait for: on a machine kept
# busy by other work, a window took over 60 s to appear. Only a start that
# never comes waits this long.
E2E_START_TIMEOUT="${E2E_START_TIMEOUT:-180}"

e2e_own_prefix=0
e2e_xvfb_pid=""
e2e_entry_pid=""
e2e_mounts=()
E2E_WORK=""

# The first step that fails is the cause. A failure inside a subshell (a
# command substitution, a pipeline, a function's ( ) body) writes its cause
# here and only passes its status on; the script's own shell tells it, once.
E2E_CAUSE="$(mktemp /tmp/entry-e2e-cause.XXXXXX)"
E2E_PROBE_ERR="$E2E_CAUSE.probe"
# What Wine and the tool write to their output, told when a script fails.
E2E_WINE_LOG="$E2E_CAUSE.wine"
# The two sides of a comparison of bytes (list_is, records_are).
E2E_WANT="$E2E_CAUSE.want"
E2E_GOT="$E2E_CAUSE.got"

fail() {
  trap - ERR
  if [ "$BASHPID" != "$$" ]; then
    [ -s "$E2E_CAUSE" ] || printf '%s\n' "$*" >"$E2E_CAUSE"
    exit 1
  fi
  echo "FAIL: $*" >&2
  if [ -n "$e2e_entry_pid" ] && kill -0 "$e2e_entry_pid" 2>/dev/null; then
    echo "--- state of the tool:" >&2
    probe_once >&2 || true
  elif [ -n "$e2e_entry_pid" ]; then
    echo "--- the tool is not running" >&2
  fi
  echo "--- windows on the desktop:" >&2
  local window
  for window in $(xdo search --onlyvisible --name . 2>/dev/null); do
    xdo getwindowname "$window" >&2 2>/dev/null || true
  done
  if [ -s "$E2E_WINE_LOG" ]; then
    echo "--- Wine's output (last lines):" >&2
    tail -n 20 "$E2E_WINE_LOG" >&2
  fi
  if [ -n "$E2E_WORK" ] && [ -d "$E2E_WORK" ]; then
    echo "--- working folder:" >&2
    ls -la "$E2E_WORK" >&2 || true
  fi
  exit 1
}

# The ERR trap: a step failed outside a check (a probe that finds no window,
# say). Called with the step's status before anything else can change $?.
e2e_step_failed() {
  local status="$1" line="$2" command="$3"
  local where function="${FUNCNAME[1]:-main}"
  where="line $line of $(basename "${BASH_SOURCE[1]}")"
  [ "$function" = main ] || where+=" (in $function)"
  where+=": \"$command\" ended with $status"
  if [ "$BASHPID" != "$$" ]; then
    trap - ERR
    [ -s "$E2E_CAUSE" ] || printf '%s\n' "$where" >"$E2E_CAUSE"
    exit "$status"
  fi
  [ -s "$E2E_CAUSE" ] && where="$(cat "$E2E_CAUSE") [passed on to $where]"
  fail "$where"
}

e2e_cleanup() {
  trap - ERR
  set +e
  cd /
  if [ -n "$e2e_entry_pid" ] && kill -0 "$e2e_entry_pid" 2>/dev/null; then
    kill "$e2e_entry_pid" 2>/dev/null
    sleep 0.5
    kill -9 "$e2e_entry_pid" 2>/dev/null
  fi
  if [ "$e2e_own_prefix" = 1 ]; then
    "$WINESERVER" -k 2>/dev/null
    rm -rf "$WINEPREFIX"
  fi
  for m in "${e2e_mounts[@]}"; do umount "$m" 2>/dev/null && rmdir "$m"; done
  [ -n "$E2E_WORK" ] && rm -rf "$E2E_WORK"
  [ -n "$e2e_xvfb_pid" ] && kill "$e2e_xvfb_pid" 2>/dev/null
  rm -f "$E2E_CAUSE" "$E2E_PROBE_ERR" "$E2E_WINE_LOG" "$E2E_WANT" "$E2E_GOT"
}
trap e2e_cleanup EXIT
set -E
trap 'e2e_step_failed "$?" "$LINENO" "$BASH_COMMAND"' ERR

[ -f "$ENTRY_EXE" ] || fail "no entry.exe at $ENTRY_EXE (build the windows preset first)"
[ -f "$PROBE_EXE" ] || fail "no e2e_probe.exe at $PROBE_EXE"

source "$E2E_ROOT/tests/desktop.bash"
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb || fail "no Xvfb"
  e2e_xvfb_pid=$XVFB_PID
  export DISPLAY="$XVFB_DISPLAY"
fi
# A script that installs into the prefix asks for one of its own
# (E2E_OWN_PREFIX=1), on the desktop it holds all the same: the others stay
# as the run made them.
[ "${E2E_OWN_PREFIX:-0}" = 1 ] && unset WINEPREFIX
[ -n "${WINEPREFIX:-}" ] || e2e_own_prefix=1
source "$E2E_ROOT/scripts/wine-env.sh" 2>/dev/null
if [ "$e2e_own_prefix" = 1 ]; then
  # A new prefix links its user's Desktop, Documents and the rest to $HOME,
  # and Wine copies a Start menu entry into $HOME's menus: give it a home of
  # its own, so that nothing reaches the real one.
  export HOME="$WINEPREFIX/home"
  mkdir -p "$HOME"
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
  "$WINE" wineboot -i >/dev/null 2>&1 || true
fi

E2E_WORK="$(mktemp -d /tmp/entry-e2e.XXXXXX)"

# xdotool runs in a plain UTF-8 locale of its own; hr_HR.UTF-8 is there for
# Wine, which takes code page 1250 from it.
xdo() { LC_ALL=C.UTF-8 xdotool "$@"; }

# Waits until a command succeeds, up to E2E_TIMEOUT seconds. The command
# must look again each time it runs (lines_are "$log" 1): the arguments are
# expanded once, so test "$(lines_in "$log")" = 1 would compare one old value.
wait_for() {
  local what="$1"; shift
  local deadline=$((SECONDS + E2E_TIMEOUT))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || fail "timed out waiting for $what"
    sleep 0.2
  done
}

# Writes a file in code page 1250 with CR LF line ends; the lines are given
# as UTF-8 arguments.
write_list() {
  local file="$1"; shift
  : > "$file"
  local line
  for line in "$@"; do
    printf '%s\r\n' "$line" | iconv -f UTF-8 -t CP1250 >> "$file"
  done
}

# A text in code page 1250, from UTF-8, for comparing with what the tool wrote.
cp1250() { printf '%s' "$1" | iconv -f UTF-8 -t CP1250; }

# Checks that a list file holds exactly these lines, in code page 1250, each
# ended with CR LF: the lines are UTF-8 arguments, as write_list takes them,
# and no line at all is an empty file.
# Usage: list_is FILE 'line1' 'line2'
list_is() {
  local file="$1"; shift
  write_list "$E2E_WANT" "$@"
  same_bytes "$file" "$E2E_WANT" "$(basename "$file") (line ${BASH_LINENO[0]} of $(basename "${BASH_SOURCE[1]}"))"
}

# Checks the changes in a list's journal (FILE.journal): its lines after the
# first one, which names the filling, as list_is checks a list.
# Usage: journal_is titles.txt '+New title' '-Removed title'
journal_is() {
  local journal="$1.journal"; shift
  [ -f "$journal" ] || fail "$(basename "$journal"): no such file"
  LC_ALL=C grep -qE '^#[0-9a-f]{16}'$'\r''$' <(head -n 1 "$journal") ||
    fail "$(basename "$journal"): its first line names no filling: $(head -n 1 "$journal" | od -c | head -2)"
  # Each change after its proof (its CRC-32), compared without the proofs.
  tail -n +2 "$journal" | LC_ALL=C awk -v name="$(basename "$journal")" '
    NR % 2 == 1 {
      if (length($0) != 10 || substr($0, 1, 1) != "*" || substr($0, 2, 8) !~ /^[0-9a-f]+$/ || substr($0, 10) != "\r") {
        print name ": line " NR + 1 " is no proof: " $0 > "/dev/stderr"; exit 1
      }
      next
    }
    { print }' > "$E2E_GOT" || fail "$(basename "$journal"): a change without its proof"
  write_list "$E2E_WANT" "$@"
  same_bytes "$E2E_GOT" "$E2E_WANT" "$(basename "$journal") (line ${BASH_LINENO[0]} of $(basename "${BASH_SOURCE[1]}"))"
}

# Checks a play log's records, each after its timestamp (the 19 characters
# %Y.%m.%d %H:%M:%S, which every line must begin with), against records
# written out as they must be: UTF-8 arguments for code page 1250, each
# ended with CR LF.
# Usage: records_are LOG ',100,201,200,"Title","Performer","\\manually\entered\song.mp3"' ',100,201,202,"","",""'
records_are() {
  local log="$1"; shift
  local what
  what="records of $(basename "$log") (line ${BASH_LINENO[0]} of $(basename "${BASH_SOURCE[1]}"))"
  [ -f "$log" ] || fail "$what: no such file"
  if LC_ALL=C grep -qvE '^[0-9]{4}\.[0-9]{2}\.[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2},' "$log"; then
    fail "$what: a line without a timestamp:
$(shown_bytes "$log")"
  fi
  LC_ALL=C sed 's/^.\{19\}//' "$log" > "$E2E_GOT"
  write_list "$E2E_WANT" "$@"
  same_bytes "$E2E_GOT" "$E2E_WANT" "$what"
}

# Checks that FILE holds exactly the bytes of the file EXPECTED; WHAT names
# the check when they differ, and both sides are shown.
same_bytes() {
  local file="$1" expected="$2" what="${3:-$(basename "$1")}"
  [ -f "$file" ] || fail "$what: no such file"
  cmp -s "$expected" "$file" && return 0
  fail "$what: the bytes differ
  expected:
$(shown_bytes "$expected")
  got:
$(shown_bytes "$file")"
}

# A file's bytes as a failure message shows them: its lines from code page
# 1250, each with its end written out (\r\n, \n, or none at the end of the
# file); od -c where a byte is no character of code page 1250.
shown_bytes() {
  local text
  text="$(iconv -f CP1250 -t UTF-8 < "$1" 2>/dev/null && printf x)"
  if [ "${text: -1}" != x ]; then
    od -c "$1" | sed 's/^/    /'
    return 0
  fi
  text="${text%x}"
  [ -n "$text" ] || { echo "    (empty)"; return 0; }
  text="${text//$'\r'/\\r}"
  text="${text//$'\n'/\\n$'\n'}"
  printf '%s\n' "${text%$'\n'}" | sed 's/^/    /'
}

probe_once() { (cd "$E2E_WORK" && "$WINE" "$PROBE_EXE" "$@" 2>"$E2E_PROBE_ERR" | tr -d '\r'); }

# Runs the probe until it succeeds, up to E2E_TIMEOUT seconds, as wait_for
# waits: it fails while the tool's window is not (or no longer) on the
# desktop, and "dismiss" while no message box shows.
probe() {
  local deadline=$((SECONDS + E2E_TIMEOUT)) out status
  until out="$(probe_once "$@")"; do
    status=$?
    echo "note: the probe${*:+ ($*)} failed with $status: $out $(cat "$E2E_PROBE_ERR")" >&2
    [ $SECONDS -lt $deadline ] || fail "the probe${*:+ ($*)} kept failing: $out"
    sleep 0.2
  done
  [ -z "$out" ] || printf '%s\n' "$out"
}

# One fact of the probe's report, e.g. probe_get focus.
probe_get() { probe | sed -n "s/^$1: //p"; }

# Starts the tool in the working folder (or the folder given, with the
# arguments given after it) and gives its
# window the keyboard focus.
E2E_WINDOW=""
launch_entry() {
  local dir="${1:-$E2E_WORK}"
  shift || true
  (cd "$dir" && exec "$WINE" "$ENTRY_EXE" "$@" >>"$E2E_WINE_LOG" 2>&1) &
  e2e_entry_pid=$!
  await_window
}
# Waits for the window of the tool just started (e2e_entry_pid: the process
# that lasts as long as the tool) and gives it the keyboard focus.
await_window() {
  E2E_TIMEOUT="$E2E_START_TIMEOUT" wait_for "the entry window" find_window
  focus_window
  # Wine drops the first key event it gets when that key is one xdotool has
  # to map to a spare keycode first (any letter outside the keyboard map,
  # as č is when the harness did not start the display); a Shift press first
  # lets every typed letter arrive.
  xdo key shift
}
# The same, and waits for the focus in the title box, as at every start.
start_entry() {
  launch_entry "$@"
  wait_for "the title box to have the focus" focus_is title
}

find_window() {
  E2E_WINDOW="$(xdo search --onlyvisible --name 'unos pjesama' 2>/dev/null | head -1)"
  [ -n "$E2E_WINDOW" ]
}

# States to wait for (wait_for runs them again until they hold) or to check
# once a state waited for shows that the tool has handled the keys before.
focus_is() { [ "$(probe_get focus)" = "$1" ]; }
dropdown_is() { [ "$(probe_get dropdown)" = "$1" ]; }
menu_is() { [ "$(probe_get menu)" = "$1" ]; }
title_is() { [ "$(probe_get title)" = "$(cp1250 "$1")" ]; }
performer_is() { [ "$(probe_get performer)" = "$(cp1250 "$1")" ]; }
rows_are() { [ "$(probe | grep -c '^row: ')" = "$1" ]; }
# grep reads the whole report: one that stops at the first match could make
# the probe's write fail, and with pipefail the check with it.
messagebox_shown() { probe | grep '^messagebox: ' >/dev/null; }
no_messagebox() { ! messagebox_shown; }
# A file has n lines (records of a play log, say).
lines_are() { [ "$(lines_in "$1")" = "$2" ]; }

# Real key events into the focused window; typed text is UTF-8 and arrives
# as code page 1250 characters. The Croatian letters have keys of their own
# on our desktops (start_xvfb). A letter outside the keyboard map makes
# xdotool bind a spare key for a moment, which Wine may read too late: give
# such a letter a key in start_xvfb before a test types it.
type_text() { xdo type --delay 250 "$1"; sleep 0.3; }
press() { xdo key --delay 80 "$@"; sleep 0.3; }

# Waits until the tool has ended (Esc closes it), or fails.
wait_exit() {
  local deadline=$((SECONDS + E2E_TIMEOUT))
  while kill -0 "$e2e_entry_pid" 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the tool did not end"
    sleep 0.2
  done
  e2e_entry_pid=""
}

# The only play log in a folder.
play_log() {
  local dir="${1:-$E2E_WORK}"
  local logs=("$dir"/QV*.log)
  [ ${#logs[@]} = 1 ] && [ -f "${logs[0]}" ] || fail "expected one play log in $dir, found: ${logs[*]}"
  echo "${logs[0]}"
}

# A line of the play log as the tool writes it, made by the tool's own code
# (e2e_probe.exe), in code page 1250 without its line end: an entry record
# for STAMP TITLE PERFORMER, the closing record for STAMP alone. For writing
# earlier play logs; the records the tool wrote are checked against bytes
# written out in the scripts (records_are).
log_line() { "$WINE" "$PROBE_EXE" record "$@" 2>/dev/null | tr -d '\r'; }

# The records of a play log without their 19-character timestamps.
records() { cut -b21- "$1" | tr -d '\r'; }

expect_eq() {
  local what="$1" want="$2" got="$3"
  [ "$want" = "$got" ] || fail "$what: expected [$want], got [$got]"
}

# Gives the entry window the keyboard focus again (after a message box).
refocus() { focus_window; sleep 0.3; }

# Gives the entry window the keyboard and waits until Wine has made the tool
# the active program: Wine hands a typed key to the window it holds active,
# not to the one X sends it to. A started tool makes itself active; one that
# is not (a message box that closed, a start on a busy machine that another
# window beat) is clicked on its caption, which without a window manager is
# how Wine activates a window.
focus_window() {
  xdo windowfocus --sync "$E2E_WINDOW" || fail "could not focus the entry window"
  wait_for "the entry window to become the active one" active_or_click
}
tool_is_active() { [ "$(probe_get active)" = yes ]; }
active_or_click() {
  tool_is_active || { xdo mousemove --window "$E2E_WINDOW" 300 5 click 1; sleep 0.3; false; }
}

# An entry typed with the keyboard alone: the title (over what the title box
# has selected), Tab, the performer, Enter.
enter_song() {
  type_text "$1"
  press Tab
  type_text "$2"
  press Return
}

# Shift+Delete on an offer: types TYPED into the title box, moves Down to
# OFFER (the first offer) and removes it; waits for the typed text to come
# back. Usage: remove_first_offer TYPED OFFER
remove_first_offer() {
  type_text "$1"
  wait_for "the dropdown for $1" dropdown_is shown
  press Down
  wait_for "Down to write $2" title_is "$2"
  press shift+Delete
  wait_for "the typed text to come back" title_is "$1"
}

# The rows of the dropdown that shows, one a line, as a screen reader reads
# them; offers_are waits for them to be these (UTF-8, a line each).
offers() { probe offers | sed -n 's/^offer: //p'; }
offers_are() { [ "$(offers)" = "$(cp1250 "$1")" ]; }

# History rows, row 0 first, as "time|title|performer" in code page 1250.
history() { probe | sed -n 's/^row: //p'; }
# Row n without its time: "title|performer".
history_row() { history | sed -n "$(($1 + 1))p" | cut -d'|' -f2-; }
# The selection of the focused box, "start end".
selection() { probe_get selection; }
lines_in() { [ -f "$1" ] && tr -cd '\n' < "$1" | wc -c || echo 0; }
