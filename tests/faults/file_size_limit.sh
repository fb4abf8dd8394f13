#!/usr/bin/env bash
# Write errors partway through a file: the program runs with a file-size
# limit (RLIMIT_FSIZE, SIGXFSZ ignored, so a write past it fails with EFBIG).
# The error is reported, the old file survives, no partial or temporary
# file is left, and the summary does not count the file.
#   file_size_limit.sh <program>
source "$(dirname "$0")/lib.sh" "$1"

# Runs the program under a limit of $1 KiB; standard output goes through a
# pipe, which the limit does not touch.
limited() {
  local kib=$1
  shift
  ( trap '' XFSZ; ulimit -f "$kib"; exec "$BIN/swatcher" "$@" ) | cat
}

mkdir lib
awk 'BEGIN { for (i = 0; i < 3000; i++) printf "#declare T_Many_%04d = texture { pigment { rgb %d/7 } }\n", i, i % 7 }' > lib/many.inc
printf '#declare T_One = texture { pigment { rgb 1 } }\n' > lib/one.inc
printf 'old scene\n' > out.pov
printf 'old settings\n' > out.ini
printf 'old list\n' > out.lst
cp out.pov out.ini out.lst "$WORK/"

# 1. The scene file and the list file outgrow the limit; the old ones stay.
printf 'y\ny\ny\n' > answers
limited 64 'lib/m*.inc' -Oout @out < answers > console.txt 2> errors.txt
expect_contains console.txt '>>> Error writing the outputfile "out.pov"!'
expect_contains console.txt '>>> Error writing the list file "out.lst"!'
# Standard error gives the system's reason for each error line.
expect_file errors.txt 'swatcher: cannot write "out.pov": File too large
swatcher: cannot write "out.lst": File too large
'
rm errors.txt
expect_lacks console.txt 'Written POV file'
expect_lacks console.txt 'Written list file'
expect_contains console.txt ' Nothing done.'
for f in out.pov out.ini out.lst; do expect_same "$f" "$WORK/$f"; done
expect_no_temp "$RUN"
expect_listing "$RUN" lib answers console.txt out.pov out.ini out.lst
pass "scene and list file larger than the limit"

# 2. Only the render settings file outgrows the limit (the configuration
# file is copied into it): the scene file is not replaced either.
awk 'BEGIN { for (i = 0; i < 4000; i++) printf "; comment line %05d that POV-Ray ignores\n", i }' > "$BIN/swatcher.ini"
limited 64 'lib/one.inc' -Oout < answers > console.txt
expect_contains console.txt '>>> Error writing the ini file "out.ini"!'
expect_lacks console.txt 'Written POV file'
expect_contains console.txt ' Nothing done.'
for f in out.pov out.ini out.lst; do expect_same "$f" "$WORK/$f"; done
expect_no_temp "$RUN"
expect_listing "$RUN" lib answers console.txt out.pov out.ini out.lst
rm "$BIN/swatcher.ini"
pass "render settings file larger than the limit"

# 3. No old files: nothing at all is left behind.
mkdir fresh
limited 64 'lib/m*.inc' -Ofresh/out @fresh/out < /dev/null > console.txt
expect_contains console.txt '>>> Error writing the outputfile "fresh/out.pov"!'
expect_contains console.txt '>>> Error writing the list file "fresh/out.lst"!'
expect_listing fresh
rmdir fresh
pass "new files larger than the limit"

# 4. The same run under a limit that is large enough writes everything.
limited 100000 'lib/m*.inc' -Oout @out < answers > console.txt
expect_contains console.txt 'Written POV file: "out.pov"'
expect_contains console.txt 'Written list file: "out.lst"'
[ "$(wc -l < out.lst)" -eq 3000 ] || fail "out.lst does not hold 3000 lines"
tail -1 out.pov | grep -q . || fail "out.pov ends with an empty line"
expect_no_temp "$RUN"
pass "the same run below the limit"
finish
