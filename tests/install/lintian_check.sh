#!/usr/bin/env bash
# Builds the Debian package with CPack in a scratch directory and runs
# lintian --pedantic on it; any tag fails except those CONTRIBUTING.md
# explains (the hardening flags of a build without Debian's flags, and the
# static position-independent program taken for a shared library).
#
#   lintian_check.sh <cpack> <build-dir>
#
# Exit status 77 (a skip for CTest) when lintian is not installed.
set -u

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

if [ $# -ne 2 ]; then
  echo "usage: $0 <cpack> <build-dir>" >&2
  exit 2
fi
cpack=$1 build=$2

command -v lintian > /dev/null || skip "lintian is not installed (Debian package lintian)"

work=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-lintian.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$work"/out/*.deb)

lintian --pedantic --display-info "$deb" > "$work/lintian.out" 2> "$work/lintian.err"
status=$?
cat "$work/lintian.out"
grep -v 'running with root privileges is not recommended' "$work/lintian.err" >&2
explained='I: [^ ]+: (hardening-no-bindnow|hardening-no-fortify-functions)'
explained+="|W: [^ ]+: shared-library-lacks-prerequisites \\[usr/bin/swatcher\\]"
if grep -E '^[A-Z]: ' "$work/lintian.out" | grep -qvE "^($explained)( |$)"; then
  fail "lintian reports tags that CONTRIBUTING.md does not explain"
fi
[ "$status" = 0 ] || fail "lintian ended with exit status $status"
echo "ok: lintian --pedantic finds only explained tags in $(basename "$deb")"
