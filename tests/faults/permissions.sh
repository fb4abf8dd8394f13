#!/usr/bin/env bash
# Unreadable sources and unwritable output directories. Root reads and
# writes regardless of permission bits, so as root the test runs as the
# user "nobody" (runuser), or is skipped when that is not possible.
#   permissions.sh <program>
# As root the test runs itself again as the user "nobody" when it can.
if [ "$(id -u)" -eq 0 ] && [ -z "${SWATCHER_FAULTS_UNPRIVILEGED:-}" ] &&
   command -v runuser > /dev/null && id nobody > /dev/null 2>&1; then
  copy=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-faults-copy.XXXXXX")
  cp "$0" "$(dirname "$0")/lib.sh" "$copy/" && cp "$1" "$copy/swatcher"
  chmod -R a+rX "$copy"
  (cd / && runuser -u nobody -- env SWATCHER_FAULTS_UNPRIVILEGED=1 TMPDIR=/tmp \
     bash "$copy/permissions.sh" "$copy/swatcher")
  status=$?
  rm -rf "$copy"
  exit "$status"
fi
source "$(dirname "$0")/lib.sh" "$1"
if [ "$(id -u)" -eq 0 ]; then
  echo "skipped: running as root, permission bits do not stop root"
  exit 77
fi

# 1. An unreadable file and an unreadable directory are passed over on the
# console; the file is told on standard error with the system's reason, and
# the exit status says a file could not be read.
mkdir -p lib/closed lib/open
printf '#declare T_Open = texture {}\n' > lib/open/a.inc
printf '#declare T_Hidden = texture {}\n' > lib/closed/b.inc
printf '#declare T_Locked = texture {}\n' > lib/locked.inc
printf '#declare T_Readable = texture {}\n' > lib/readable.inc
chmod 000 lib/locked.inc lib/closed
timeout 30 "$BIN/swatcher" 'lib/*.inc' /R < /dev/null > console.txt 2> errors.txt
[ "$?" -eq 1 ] || fail "exit status"
expect_file errors.txt "swatcher: cannot open \"lib/locked.inc\": Permission denied
"
expect_file console.txt "$RUN/lib/open/a.inc
  T_Open
$RUN/lib/readable.inc
  T_Readable


 Found 2 textures in 2 files and 2 directories.

"
chmod 755 lib/closed
pass "unreadable file and directory"

# 2. An output directory without write permission: the error lines, and
# the old files there stay as they were.
mkdir out
printf 'old scene\n' > out/s.pov
printf 'old list\n' > out/s.lst
chmod 555 out
printf 'y\ny\n' | timeout 30 "$BIN/swatcher" 'lib/open/*.inc' -Oout/s @out/s > console.txt 2> errors.txt
[ "$?" -eq 1 ] || fail "exit status"
expect_contains errors.txt 'swatcher: cannot create "out/s.pov": Permission denied'
expect_contains console.txt '>>> Error creating the outputfile "out/s.pov"!'
expect_contains console.txt '>>> Error creating the list file "out/s.lst"!'
expect_contains console.txt ' Nothing done.'
expect_file out/s.pov 'old scene
'
expect_file out/s.lst 'old list
'
expect_listing out s.pov s.lst
pass "unwritable output directory"
finish
