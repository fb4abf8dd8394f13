#!/usr/bin/env bash
# Inputs far beyond what a texture library holds, made at test time: a 50 MB
# line, 200,000 empty lines, a file of NUL bytes, a list file of 100,000
# lines and a directory tree 200 levels deep. Each run must end within its
# time limit with exactly the expected result.
#   big_inputs.sh <program>
source "$(dirname "$0")/lib.sh" "$1"

# Runs the program with a time limit; standard output into console.txt.
run() {
  timeout 60 "$BIN/swatcher" "$@" < /dev/null > console.txt
  status=$?
  [ "$status" -eq 124 ] && fail "swatcher $* did not end within 60 s"
  [ "$status" -eq 0 ] || fail "swatcher $*: exit status $status"
}

# 1. A 50 MB line without a line end in the middle of a source file and of a
# list file: it is read in pieces, and what follows it is still found.
mkdir long
head -c $((50 * 1024 * 1024)) /dev/zero | tr '\0' x > "$WORK/line"
{ printf '#declare T_Before = texture {}\n'; cat "$WORK/line"
  printf '\n#declare T_After = texture {}\n'; } > long/a.inc
{ printf 'long/a.inc, T_Listed\n'; cat "$WORK/line"; printf '\nlong/a.inc, T_Behind\n'; } > long/names.lst
rm "$WORK/line"
run 'long/*.inc'
expect_file console.txt "$RUN/long/a.inc
  T_Before
  T_After


 Found 2 textures in 1 file and 1 directory.

"
run '@long/names' -Olong/out
expect_contains console.txt ' Written 2 textures from list file'
grep -q '"T_Listed"' long/out.pov && grep -q '"T_Behind"' long/out.pov || fail "names around the long line missing"
pass "a 50 MB line"
rm -r long

# 2. 200,000 empty lines: a file stops being read at its 10,000th empty line.
mkdir empty
# empty_lines COUNT LINE-END: COUNT empty lines
empty_lines() { head -c "$1" /dev/zero | tr '\0' '\n' | sed "s/\$/$2/"; }
{ empty_lines 5000 ''; printf '#declare T_Early = texture {}\n'
  empty_lines 200000 ''; printf '#declare T_Late = texture {}\n'; } > empty/a.inc
{ empty_lines 9000 '\r'; printf 'a.inc, T_Early\n'
  empty_lines 200000 '\r'; printf 'a.inc, T_Late\n'; } > empty/names.lst
run 'empty/*.inc'
expect_file console.txt "$RUN/empty/a.inc
  T_Early


 Found 1 texture in 1 file and 1 directory.

"
run '@empty/names' -Oempty/out
expect_contains console.txt ' Written 1 texture from list file'
expect_lacks empty/out.pov T_Late
pass "200,000 empty lines"
rm -r empty

# 3. A file of NUL bytes, and one with a declaration behind NUL bytes on its
# line: NUL is skipped like a control character and ends no line.
mkdir nul
head -c 3000000 /dev/zero > nul/zeros.inc
{ head -c 100 /dev/zero; printf '#declare T_AfterZeros = texture {}\n'; } > nul/mixed.inc
head -c 3000000 /dev/zero > nul/zeros.lst
run 'nul/*.inc'
expect_file console.txt "$RUN/nul/mixed.inc
  T_AfterZeros


 Found 1 texture in 1 file and 1 directory.

"
run '@nul/zeros'
expect_file console.txt "
 No textures found in list file \"nul/zeros.lst\".

"
pass "NUL bytes"
rm -r nul

# 4. A list file of 100,000 lines, written and read back.
mkdir list
awk 'BEGIN { for (i = 0; i < 100000; i++) printf "/lib/source%d.inc, T_Name_%d\n", i % 400, i }' > list/names.lst
run '@list/names' -Olist/out /4
expect_contains console.txt ' Written 100000 textures from list file'
[ "$(grep -c '^      #case' list/out.pov)" -eq 100000 ] || fail "the scene does not hold 100,000 cases"
grep -q '^Final_Frame=926$' list/out.ini || fail "out.ini does not ask for 926 images"
pass "a list file of 100,000 lines"
rm -r list

# 5. A directory tree 200 levels deep, scanned with /R: deepest first.
dir=tree
for _ in $(seq 200); do dir=$dir/d; done
mkdir -p "$dir"
printf '#declare T_Deepest = texture {}\n' > "$dir/deep.inc"
printf '#declare T_Top = texture {}\n' > tree/top.inc
printf '#declare T_Middle = texture {}\n' > "tree$(printf '/d%.0s' $(seq 100))/middle.inc"
run 'tree/*.inc' /R
expect_file console.txt "$RUN/$dir/deep.inc
  T_Deepest
$RUN/tree$(printf '/d%.0s' $(seq 100))/middle.inc
  T_Middle
$RUN/tree/top.inc
  T_Top


 Found 3 textures in 3 files and 3 directories.

"
pass "a tree 200 levels deep"
finish
