#!/usr/bin/env bash
# Formats the manual page with every groff warning switched on and fails on
# any output: once for print (what groff -man -ww -z checks) and once at the
# 80 columns of a terminal (what man shows).
#
#   man_warnings.sh <page>
#
# Exit status 77 (a skip for CTest) when groff is not installed.
set -u

skip() { echo "SKIP: $*"; exit 77; }

if [ $# -ne 1 ]; then
  echo "usage: $0 <page>" >&2
  exit 2
fi
page=$1

command -v groff > /dev/null || skip "groff is not installed (Debian package groff-base)"

failed=0
for device in "" "-Tutf8 -rLL=80n"; do
  # shellcheck disable=SC2086  # the device options are separate words
  messages=$(groff -man -ww -z $device "$page" 2>&1)
  status=$?
  if [ "$status" != 0 ] || [ -n "$messages" ]; then
    echo "FAIL: groff -man -ww -z $device $page (exit status $status):"
    echo "$messages"
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "ok: groff formats $page without a warning"
exit "$failed"
