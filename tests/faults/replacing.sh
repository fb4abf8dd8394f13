#!/usr/bin/env bash
# Replacing files when the run ends or is refused unusually: a broken pipe
# on standard output at a prompt and a file-size limit without SIGXFSZ
# ignored leave no temporary file and the old files as they were; an output
# reaching the configuration file through a link to its directory is
# refused.
#   replacing.sh <program>
source "$(dirname "$0")/lib.sh" "$1"

mkdir lib
awk 'BEGIN { for (i = 0; i < 3000; i++) printf "#declare T_Many_%04d = texture { pigment { rgb %d/7 } }\n", i, i % 7 }' > lib/many.inc
printf '#declare T_One = texture { pigment { rgb 1 } }\n' > lib/one.inc
printf 'old scene\n' > out.pov
printf 'old settings\n' > out.ini
cp out.pov out.ini "$WORK/"

# 1. The reader of standard output goes away after the first question: the
# second question's text meets a broken pipe while the scene's temporary
# file exists. The program ends by SIGPIPE and leaves nothing behind.
{ sleep 0.3; echo y; sleep 3; echo y; } | "$BIN/swatcher" lib/one.inc -Oout | head -c 1 > /dev/null
status=${PIPESTATUS[1]}
[ "$status" -eq 141 ] || fail "a broken pipe: exit status $status, not 141 (SIGPIPE)"
for f in out.pov out.ini; do expect_same "$f" "$WORK/$f"; done
expect_no_temp "$RUN"
pass "broken pipe at a prompt"

# 2. A file-size limit with the default action of SIGXFSZ: the write error
# is reported as any other, and nothing is left.
( ulimit -f 64; exec "$BIN/swatcher" 'lib/m*.inc' -Oout < <(echo y; echo y) ) > console.txt
expect_contains console.txt '>>> Error writing the outputfile "out.pov"'
for f in out.pov out.ini; do expect_same "$f" "$WORK/$f"; done
expect_no_temp "$RUN"
pass "file-size limit without SIGXFSZ ignored"

# 3. The output's render settings file would be the configuration file
# beside the program, reached through a link to the program's directory.
ln -s "$BIN" bin
"$BIN/swatcher" lib/one.inc -Obin/swatcher < /dev/null > console.txt
expect_contains console.txt 'is not allowed, because'
[ ! -e "$BIN/swatcher.ini" ] || fail "the configuration file was created"
[ ! -e "$BIN/swatcher.pov" ] || fail "a scene was written beside the program"
pass "configuration file through a directory link"
finish
