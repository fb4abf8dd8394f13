#!/usr/bin/env bash
# Terminal test of the Windows build under Wine: Ctrl+C ends the program
# alike at every prompt (the scene file's and the INI file's overwrite
# questions, the list file's, the /P page prompt): the same exit status each
# time, no temporary file left, the existing files as they were. The
# listing on the way shows a name outside the ANSI code page as it is.
#
#   interrupt_prompt.sh <console-program> <work-dir>
#
# <console-program> runs swatcher.exe in the terminal (console-program.sh).
# Exit status 77 (a skip for CTest) when tmux is not installed.
set -u

skip() { echo "SKIP: $*"; exit 77; }
fail() {
  echo "FAIL: $*"
  [ -n "${pane:-}" ] && { echo "--- screen:"; tm capture-pane -p -t "$pane"; echo "---"; }
  exit 1
}

[ $# -eq 2 ] || { echo "usage: $0 <console-program> <work-dir>" >&2; exit 2; }
program=$1 work=$2
command -v tmux > /dev/null 2>&1 || skip "tmux is not on PATH (install the tmux package)"
[ -x "$program" ] || fail "'$program' is not executable"

rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot create $work"
work=$PWD

sockdir=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-tmux.XXXXXX") || fail "no temporary directory"
unset TMUX
# One tmux server per run: a server just told to end may still take the
# next session.
socket=none
tm() { tmux -S "$sockdir/$socket" -f /dev/null "$@"; }
stop_servers() {
  local each
  for each in "$sockdir"/*; do [ -S "$each" ] && tmux -S "$each" kill-server > /dev/null 2>&1; done
  rm -rf "$sockdir"
}
trap stop_servers EXIT

wait_for() {
  local n
  for ((n = 0; n < 100; n++)); do
    tm capture-pane -p -t "$pane" | grep -q -E -- "$1" && return 0
    sleep 0.1
  done
  fail "timed out waiting for /$1/ on the screen"
}

# Wine passes on the low byte of STATUS_CONTROL_C_EXIT (0xC000013A), the
# status Windows gives a program that Ctrl+C ends.
expected_status=58

# interrupt <what> <earlier prompt> <prompt> <words...>: runs swatcher with
# the words in a fresh directory of files, answers y to the earlier prompt
# (when one is given), and sends Ctrl+C at the prompt.
interrupt() {
  local what=$1 answer=$2 prompt=$3
  shift 3
  local dir="$work/$what"
  mkdir -p "$dir" && cd "$dir" || fail "cannot create $dir"
  printf '/s/woods.inc, T_Wood_1\r\n' > woods.lst
  { for i in $(seq 1 40); do printf '#declare T_Name_%d = texture { pigment { rgb 1 } }\r\n' "$i"; done; } \
    > 日本.inc
  for file in out.pov out.ini names.lst; do printf 'old %s\r\n' "$file" > "$file"; done
  mkdir before && cp out.pov out.ini names.lst before/
  local words
  words=$(printf ' %q' "$@")
  printf '%s\n' "cd $(printf %q "$dir") || exit" "$(printf %q "$program")$words" \
    'echo "[exit $?]"' 'sleep 30' > ../pane-$what.sh
  socket=$what
  tm new-session -d -s t -x 80 -y 25 "bash $(printf %q "$work/pane-$what.sh")" ||
    fail "tmux cannot start"
  pane=t
  if [ -n "$answer" ]; then
    wait_for "$answer"
    tm send-keys -t "$pane" y Enter
  fi
  wait_for "$prompt"
  if [ "$what" = ini-prompt ]; then
    local temps=(~sw*.tmp)
    [ -e "${temps[0]}" ] || fail "no temporary file beside the targets while the pair is open"
  fi
  tm send-keys -t "$pane" C-c
  # A prompt has no line end, so the status follows it on its row.
  wait_for '\[exit [0-9]+\]$'
  tm capture-pane -p -t "$pane" | grep -q -F "[exit $expected_status]" ||
    fail "$what: the run did not end as Ctrl+C ends it"
  local leftovers=(~sw*.tmp)
  [ -e "${leftovers[0]}" ] && fail "$what: temporary file left behind: ${leftovers[*]}"
  for file in out.pov out.ini names.lst; do
    cmp -s "$file" "before/$file" || fail "$what: the interrupted run changed $file"
  done
  cd "$work" || exit 1
}

interrupt scene-prompt '' 'The output file "out.pov" already exists' @woods -Oout
# The scene's temporary file exists while the INI question waits.
interrupt ini-prompt 'The output file "out.pov" already exists' 'The inifile "out.ini" already exists' \
  @woods -Oout
interrupt list-prompt '' 'The list file "names.lst" already exists' '*.inc' @names
interrupt page-prompt '' '>>> Press a key' '*.inc' /P
tm capture-pane -p -S - -t "$pane" | grep -q -F '\日本.inc' ||
  fail "the console does not show the name 日本.inc"
echo "PASS: Ctrl+C at every prompt ends the run alike and leaves the files as they were"
exit 0
