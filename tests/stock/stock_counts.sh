#!/usr/bin/env bash
# Stock library test: swatcher's listing of one kind over POV-Ray's own
# include files against the plain listing of count_declarations.pl, and
# the count in the closing sentence against the distinct names of it.
#
#   stock_counts.sh <swatcher> <kind-word> <keyword> <work-dir>
#
# <kind-word> is the word after /K (TEXTURES, COLORS, ...), <keyword> the
# POV-Ray keyword of the kind (texture, color, ...). Exit status 77 (a skip
# for CTest) when the include files are not installed.
#
# Environment: SWATCHER_POV_INCLUDE (POV-Ray's include directory).

set -u

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

[ $# -eq 4 ] || { echo "usage: $0 <swatcher> <kind-word> <keyword> <work-dir>" >&2; exit 2; }
swatcher=$1 kind=$2 keyword=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
include_dir=${SWATCHER_POV_INCLUDE:-/usr/share/povray-3.7/include}

[ -f "$include_dir/colors.inc" ] ||
  skip "POV-Ray include files not found in $include_dir (install povray-includes or set SWATCHER_POV_INCLUDE)"
command -v perl > /dev/null || skip "perl is not installed"
[ -x "$swatcher" ] || fail "swatcher binary '$swatcher' is not executable"
case $swatcher in /*) ;; *) swatcher=$PWD/$swatcher ;; esac
case $work in ''|/) fail "refusing work directory '$work'" ;; esac
rm -rf "$work" && mkdir -p "$work" && cd "$work" || fail "cannot create $work"

"$swatcher" "$include_dir/*.inc" "/K$kind" < /dev/null > swatcher.out
status=$?
[ "$status" -eq 0 ] || fail "swatcher ended with status $status"
LC_ALL=C perl "$here/count_declarations.pl" "$keyword" $(LC_ALL=C ls "$include_dir"/*.inc) \
  > expected.txt || fail "count_declarations.pl failed"

# The listing is everything before the empty lines of the closing sentence.
sed '/^$/,$d' swatcher.out > listing.txt
if ! diff -u expected.txt listing.txt > listing.diff; then
  head -n 40 listing.diff
  fail "the listing differs from the plain rules (expected, actual)"
fi

# Distinct names per file, as the catalogue keeps them.
distinct=$(awk '/^[^ ]/ { file = $0; next } !seen[file SUBSEP $0]++ { n++ } END { print n + 0 }' \
  expected.txt)
files=$(grep -c '^[^ ]' expected.txt)
summary=$(sed -n 's/^ //p' swatcher.out | tail -n 1)
if [ "$distinct" -eq 0 ]; then
  case $summary in "No "*" found in files \"$include_dir/*.inc\".") ;;
    *) fail "expected a 'No ... found' sentence, got: $summary" ;; esac
else
  case $summary in "Found $distinct "*" in $files file"*) ;;
    *) fail "expected $distinct names in $files files, got: $summary" ;; esac
fi
echo "PASS: /K$kind: $summary"
exit 0
