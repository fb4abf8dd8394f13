#!/usr/bin/env bash
# Test of the Windows build under Wine: a scene pair whose INI file another
# program holds open (sharing reads only) is not half replaced. The old
# scene and INI file stay as they were, the message names the INI file, and
# no temporary file is left.
#
#   locked_ini.sh <wine-run.sh> <swatcher.exe> <hold_file.exe> <work-dir>
set -u

fail() { echo "FAIL: $*"; exit 1; }

[ $# -eq 4 ] || { echo "usage: $0 <wine-run.sh> <swatcher.exe> <hold_file.exe> <work-dir>" >&2; exit 2; }
wine_run=$1 program=$2 holder=$3 work=$4

rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot create $work"
printf '#declare T_Wood_1 = texture { pigment { rgb 1 } }\r\n' > woods.inc
printf 'old scene\r\n' > out.pov
printf 'old ini\r\n' > out.ini
mkdir before && cp out.pov out.ini before/

# The holder keeps out.ini open until its input, a FIFO, is closed.
mkfifo hold.in
"$wine_run" "$holder" out.ini < hold.in > hold.out 2>&1 &
holder_pid=$!
exec 8> hold.in
trap 'exec 8>&-; wait "$holder_pid" 2>/dev/null' EXIT
for ((n = 0; n < 100; n++)); do
  grep -q held hold.out 2>/dev/null && break
  sleep 0.1
done
grep -q held hold.out || fail "the holder did not open out.ini: $(cat hold.out)"

printf 'y\ny\n' | "$wine_run" "$program" woods.inc -Oout > stdout.txt
status=$?
tr -d '\r' < stdout.txt > stdout.lf
exec 8>&-
wait "$holder_pid"

cmp -s out.pov before/out.pov || fail "out.pov was replaced while out.ini could not be"
cmp -s out.ini before/out.ini || fail "out.ini changed"
leftovers=(~sw*.tmp)
[ -e "${leftovers[0]}" ] && fail "temporary file left behind: ${leftovers[*]}"
grep '^>>> ' stdout.lf | grep -q 'out\.ini' || { cat stdout.lf; fail "no message names out.ini"; }
grep '^>>> ' stdout.lf | grep -v 'already exists' | grep -q 'out\.pov' &&
  { cat stdout.lf; fail "a message names out.pov"; }
echo "PASS: a locked INI file leaves the pair as it was (exit status $status)"
exit 0
