#!/usr/bin/env bash
# Terminal test: swatcher in a real 80x25 terminal (a detached tmux pane).
#
#   page_prompt.sh <swatcher> <work-dir>
#
# 1. The usage screen stops with ">>> Press a key " after 24 lines and
#    again after 48, waits for a key, blanks the prompt, and ends with
#    status 2 (nothing to do; 0 on Windows); the whole pane history is then
#    the usage screen itself.
# 2. With stdout piped no prompt appears and no key is needed.
# 3. An existing scene file brings up the overwrite prompt; answering
#    "n" leaves the scene file and its settings file untouched.
# 4. A key that sends several bytes (an arrow key, PgDn, a letter of two
#    bytes in UTF-8) is one key: it moves on by one page, and none of its
#    bytes is left over.
# 5. With stdout piped into a file, the overwrite question also appears
#    on the terminal (standard error), so nobody waits at a blank screen.
# Parts 4 and 5 and the exit statuses are those of POSIX systems; with
# SWATCHER_TERMINAL_SYSTEM=windows (the program run under Wine) the
# statuses are the Windows ones and parts 4 and 5 are left out.
# Exit status 77 (a skip for CTest) when tmux is not installed.

set -u

skip() { echo "SKIP: $*"; exit 77; }
fail() {
  echo "FAIL: $*"
  if [ -n "${pane:-}" ]; then
    echo "--- pane history:"
    capture_all
    echo "---"
  fi
  exit 1
}

if [ $# -ne 2 ]; then
  echo "usage: $0 <swatcher> <work-dir>" >&2
  exit 2
fi
swatcher=$1 work=$2

command -v tmux > /dev/null 2>&1 ||
  skip "tmux is not on PATH (install the tmux package to run the terminal tests)"
[ -x "$swatcher" ] || { echo "FAIL: swatcher binary '$swatcher' is not executable"; exit 1; }
case $swatcher in /*) ;; *) swatcher=$PWD/$swatcher ;; esac

rm -rf "$work" && mkdir -p "$work" && cd "$work" ||
  { echo "FAIL: cannot create $work"; exit 1; }
work=$PWD

# A server of our own, without any user configuration; it goes when the
# test ends.  Its socket lives in a short temporary path, since socket
# paths are limited to about 100 bytes and build trees can be deep.
sockdir=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-tmux.XXXXXX") ||
  { echo "FAIL: cannot create a temporary directory"; exit 1; }
socket=$sockdir/socket
unset TMUX
tm() { tmux -S "$socket" -f /dev/null "$@"; }
trap 'tm kill-server > /dev/null 2>&1; rm -rf "$sockdir"' EXIT
pane=

# start_pane <command>: run the command in a fresh 80x25 pane.  The
# command's exit status is printed behind it as "[exit N]"; the pane
# then stays open until the test kills it.
start_pane() {
  tm kill-session -t t > /dev/null 2>&1
  printf '%s\n' "cd $(printf %q "$work") || exit" "$1" 'echo "[exit $?]"' 'sleep 30' > pane.sh
  tm new-session -d -s t -x 80 -y 25 -c "$work" "bash $(printf %q "$work/pane.sh")" ||
    fail "tmux cannot start a session"
  pane=t
}

capture_screen() { tm capture-pane -p -t "$pane"; }
capture_all() { tm capture-pane -p -J -S - -E - -t "$pane"; }

# wait_for <grep-pattern> [seconds]: poll the visible screen until a
# line matches; fail after the time limit (default 5 seconds).
wait_for() {
  local limit=$(( ${2:-5} * 10 )) n
  for ((n = 0; n < limit; n++)); do
    capture_screen | grep -q -E -- "$1" && return 0
    sleep 0.1
  done
  fail "timed out waiting for /$1/ on the screen"
}

# wait_line <text> [seconds]: the same for a row that is exactly <text>.
wait_line() {
  local limit=$(( ${2:-5} * 10 )) n
  for ((n = 0; n < limit; n++)); do
    capture_screen | grep -q -x -F -- "$1" && return 0
    sleep 0.1
  done
  fail "timed out waiting for the row '$1'"
}

# History without trailing blanks (joined rows keep them) and without
# the empty rows below the last line of output.
history_text() { capture_all | sed -e 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'; }

prompt='>>> Press a key'

# --- reference: the usage screen through a pipe -------------------------

"$swatcher" < /dev/null | cat > usage.txt
lines=$(wc -l < usage.txt)
[ "$lines" -eq 67 ] || fail "usage screen through a pipe has $lines lines, not 67"
grep -q -F "$prompt" usage.txt && fail "page prompt written into a pipe"
windows=0
[ "${SWATCHER_TERMINAL_SYSTEM:-}" = windows ] && windows=1
usage_status=2 declined_status=0
[ "$windows" = 1 ] && usage_status=0 declined_status=1
printf '[exit %s]\n' "$usage_status" > expected.txt
cat usage.txt expected.txt > usage_expected.txt

# --- 1. page prompt ----------------------------------------------------

bin=$(printf %q "$swatcher")
start_pane "$bin"
wait_line "$prompt"
screen=$(capture_screen)
[ "$(head -n 24 <<< "$screen")" = "$(head -n 24 usage.txt)" ] ||
  fail "the first screen is not usage lines 1 to 24"
[ "$(sed -n 25p <<< "$screen")" = "$prompt" ] ||
  fail "row 25 is not the page prompt"
# It waits: nothing more arrives without a key.
sleep 0.3
[ "$(capture_screen)" = "$screen" ] || fail "the output went on without a key"

tm send-keys -t "$pane" x
wait_line "$(sed -n 48p usage.txt)"
wait_line "$prompt"
screen=$(capture_screen)
[ "$(head -n 24 <<< "$screen")" = "$(sed -n 25,48p usage.txt)" ] ||
  fail "the second screen is not usage lines 25 to 48"

tm send-keys -t "$pane" Space
wait_for '^\[exit [0-9]+\]$'
# The prompt rows were overwritten by usage lines 25 and 49; line 49 is
# shorter than the prompt, so an unblanked prompt would show behind it.
diff <(history_text) usage_expected.txt > diff.txt ||
  fail "pane history differs from the usage screen (prompt not blanked?): $(cat diff.txt)"

# --- 2. piped output: no prompt, no key --------------------------------

start_pane "$bin | cat; (exit \${PIPESTATUS[0]})"
wait_for '^\[exit [0-9]+\]$'
capture_all | grep -q -F "$prompt" && fail "page prompt shown with stdout piped"
diff <(history_text) usage_expected.txt > diff.txt ||
  fail "piped usage screen differs: $(cat diff.txt)"

# --- 3. overwrite prompt -----------------------------------------------

mkdir -p lib
printf '#declare T_Term_Red = texture { pigment { color rgb <1, 0, 0> } }\n' > lib/a.inc
"$swatcher" 'lib/*.inc' -Oout < /dev/null > first.txt 2>&1
[ -s out.pov ] && [ -s out.ini ] || fail "first run did not write out.pov and out.ini: $(cat first.txt)"
cp out.pov out.pov.before && cp out.ini out.ini.before
touch -d '2001-01-01 00:00' out.pov out.ini

start_pane "$bin 'lib/*.inc' -Oout"
wait_for '^    Overwrite \(y\)es/\(n\)o/\(a\)ll \?$'
screen=$(capture_screen)
question='>>> The output file "out.pov" already exists.'
grep -q -x -F "$question" <<< "$screen" || fail "no overwrite question for out.pov"
[ -z "$(grep -x -F -B1 "$question" <<< "$screen" | head -n 1)" ] ||
  fail "no empty line before the overwrite question"
grep -q -F 'The inifile' <<< "$screen" && fail "asked about out.ini before the scene file was answered"
tm send-keys -t "$pane" n Enter
wait_for '^\[exit [0-9]+\]$'
capture_screen | grep -q -x -F "[exit $declined_status]" ||
  fail "the run did not end with status $declined_status"
capture_all | grep -q -F 'The inifile' && fail "asked about out.ini after the scene file was declined"
cmp -s out.pov out.pov.before && cmp -s out.ini out.ini.before ||
  fail "declining the overwrite changed out.pov or out.ini"
[ -z "$(find out.pov out.ini -newermt '2001-01-02')" ] ||
  fail "declining the overwrite touched out.pov or out.ini"

if [ "$windows" = 1 ]; then
  echo "PASS: page prompt, piped usage screen and overwrite prompt"
  exit 0
fi

# --- 4. one key press, one key ------------------------------------------

# The first key: an arrow key (three bytes), then a two-byte UTF-8 letter;
# the second key is PgDn (four bytes).
for first in Down é; do
  start_pane "$bin"
  wait_line "$prompt"
  if [ "$first" = Down ]; then tm send-keys -t "$pane" Down; else tm send-keys -t "$pane" -l "$first"; fi
  wait_line "$(sed -n 48p usage.txt)"
  wait_line "$prompt"
  sleep 0.3
  capture_screen | grep -q -E '^\[exit [0-9]+\]$' &&
    fail "the key $first moved on by more than one page"
  tm send-keys -t "$pane" NPage
  wait_for '^\[exit [0-9]+\]$'
  diff <(history_text) usage_expected.txt > diff.txt ||
    fail "pane history after the key $first and PgDn differs from the usage screen: $(cat diff.txt)"
done

# --- 5. the question on the terminal when stdout is piped --------------

start_pane "$bin 'lib/*.inc' -Oout | cat > piped.txt"
wait_for '^    Overwrite \(y\)es/\(n\)o/\(a\)ll \?$'
capture_screen | grep -q -x -F "$question" || fail "the piped run shows no question on the terminal"
tm send-keys -t "$pane" n Enter
wait_for '^\[exit [0-9]+\]$'
grep -q -x -F "$question" piped.txt || fail "the question is missing from the piped output"
cmp -s out.pov out.pov.before || fail "declining the piped question changed out.pov"

echo "PASS: page prompt, piped usage screen, overwrite prompt, one key per press, piped question"
exit 0
