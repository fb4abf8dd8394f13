#!/usr/bin/env bash
# Terminal test of the Windows build under Wine: Ctrl+C at an overwrite
# prompt, while the scene file is being written to a temporary file, ends
# the program, removes the temporary file and leaves the existing files as
# they were.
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
printf '/s/woods.inc, T_Wood_1\n' > woods.lst
printf 'old scene\n' > out.pov
printf 'old ini\n' > out.ini
cp out.pov out.pov.before && cp out.ini out.ini.before

sockdir=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-tmux.XXXXXX") || fail "no temporary directory"
unset TMUX
tm() { tmux -S "$sockdir/socket" -f /dev/null "$@"; }
trap 'tm kill-server > /dev/null 2>&1; rm -rf "$sockdir"' EXIT

printf '%s\n' "cd $(printf %q "$work") || exit" "$(printf %q "$program") @woods -Oout" \
  'echo "[exit $?]"' 'sleep 30' > pane.sh
tm new-session -d -s t -x 80 -y 25 "bash $(printf %q "$work/pane.sh")" || fail "tmux cannot start"
pane=t

wait_for() {
  local n
  for ((n = 0; n < 100; n++)); do
    tm capture-pane -p -t "$pane" | grep -q -E -- "$1" && return 0
    sleep 0.1
  done
  fail "timed out waiting for /$1/ on the screen"
}

wait_for 'The output file "out.pov" already exists'
tm send-keys -t "$pane" y Enter
wait_for 'The inifile "out.ini" already exists'
temps=(~sw*.tmp)
[ -e "${temps[0]}" ] || fail "no temporary file beside the targets while the pair is open"
tm send-keys -t "$pane" C-c
# The prompt has no line end, so the status follows it on its row. Wine
# passes on the low byte of STATUS_CONTROL_C_EXIT (0xC000013A).
wait_for '\[exit [0-9]+\]$'
tm capture-pane -p -t "$pane" | grep -q -F '[exit 58]' || fail "the run did not end as Ctrl+C ends it"
leftovers=(~sw*.tmp)
[ -e "${leftovers[0]}" ] && fail "temporary file left behind: ${leftovers[*]}"
cmp -s out.pov out.pov.before && cmp -s out.ini out.ini.before ||
  fail "the interrupted run changed out.pov or out.ini"
echo "PASS: Ctrl+C at a prompt removes the temporary file"
exit 0
