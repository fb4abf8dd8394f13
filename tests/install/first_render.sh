#!/usr/bin/env bash
# A first render as a new user makes it: swatcher installed into a prefix,
# a home without configuration files, and POV-Ray started with nothing but
# the INI file that swatcher wrote.
#
#   first_render.sh <cmake> <build-dir>
#
# Checks that "povray NAME.ini" finds the label font and the include files
# through the installed configuration file alone: POV-Ray ends with status
# 0, reports no parse error and writes every frame. Exit status 77 (a skip
# for CTest) when POV-Ray, its include files or Liberation Mono are missing.
set -u

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

if [ $# -ne 2 ]; then
  echo "usage: $0 <cmake> <build-dir>" >&2
  exit 2
fi
cmake=$1 build=$2
includes=/usr/share/povray-3.7/include

command -v povray > /dev/null || skip "povray is not installed"
[ -f "$includes/golds.inc" ] || skip "POV-Ray's include files are not in $includes (povray-includes)"
[ -f /usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf ] ||
  skip "Liberation Mono Bold is not installed (fonts-liberation)"

work=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-first-render.XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
unset XDG_CONFIG_HOME SWATCHER_CONFIG
mkdir "$HOME" "$work/run"

"$cmake" --install "$build" --prefix "$work/prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

cd "$work/run" || exit 1
"$work/prefix/bin/swatcher" "$includes/golds.inc" -Ogolds < /dev/null > swatcher.out 2>&1
[ -f golds.ini ] || { cat swatcher.out; fail "swatcher wrote no golds.ini"; }
frames=$(sed -n 's/^Final_Frame=//p' golds.ini)

# Debian's povray.ini shows the image in the terminal (Display=On); with no
# TERM at all, as in a container without a terminal, POV-Ray cannot set
# that up and stops before it parses anything.
TERM=${TERM:-dumb} povray golds.ini < /dev/null > povray.log 2>&1
status=$?
[ "$status" = 0 ] || { tail -n 20 povray.log; fail "povray golds.ini ended with status $status"; }
if grep -q 'Parse Error' povray.log; then
  grep -B 2 -A 2 'Parse Error' povray.log
  fail "POV-Ray reports a parse error"
fi
written=$(ls golds*.png 2> /dev/null | wc -l)
[ "$written" = "$frames" ] || fail "POV-Ray wrote $written of $frames frames"

echo "ok: povray golds.ini rendered $frames frames with the installed configuration"
