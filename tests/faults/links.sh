#!/usr/bin/env bash
# Symbolic links under /R: links to directories (loops among them) are not
# entered, a link to a file is scanned like the file, and dangling or looping
# file links are passed over. The run ends and lists every real file once.
#   links.sh <program>
source "$(dirname "$0")/lib.sh" "$1"

mkdir -p lib/sub/deeper
printf '#declare T_Top = texture {}\n' > lib/a.inc
printf '#declare T_Sub = texture {}\n' > lib/sub/b.inc
printf '#declare T_Deeper = texture {}\n' > lib/sub/deeper/c.inc
ln -s . lib/sub/here
ln -s .. lib/sub/up
ln -s ../lib lib/self
ln -s "$RUN/lib" lib/sub/deeper/absolute
ln -s / lib/sub/root
ln -s ../a.inc lib/sub/linked.inc
ln -s missing.inc lib/dangling.inc
ln -s loop2.inc lib/loop1.inc
ln -s loop1.inc lib/loop2.inc

timeout 30 "$BIN/swatcher" 'lib/*.inc' /R < /dev/null > console.txt
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
expect_file console.txt "$RUN/lib/sub/deeper/c.inc
  T_Deeper
$RUN/lib/sub/b.inc
  T_Sub
$RUN/lib/sub/linked.inc
  T_Top
$RUN/lib/a.inc
  T_Top


 Found 4 textures in 4 files and 3 directories.

"
pass "link loops under /R"

# A link loop as the pattern's own directory ends too, with nothing found.
ln -s loopdir loopdir 2>/dev/null || true
timeout 30 "$BIN/swatcher" 'loopdir/*.inc' /R < /dev/null > console.txt
[ "$?" -eq 0 ] || fail "a looping pattern directory: exit status $?"
expect_contains console.txt 'No textures found'
pass "a looping pattern directory"
finish
