#!/usr/bin/env bash
# Writes the overview scene of the sample library in library/ and, when
# POV-Ray is installed, renders it with "povray overview.ini" alone.
#
# From a checkout the script builds swatcher (the program only, so neither
# GoogleTest nor the tests are needed), installs it into build/demo/prefix
# and works in build/demo/: the installed program finds its installed
# configuration file, which gives POV-Ray the label font and the include
# files, just as after "cmake --install" or with the Debian package. The
# copy installed with the documentation uses the swatcher on PATH and works
# in ./swatcher-demo.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ -f "$here/../CMakeLists.txt" ]; then
  root=$(cd "$here/.." && pwd)
  cmake -S "$root" -B "$root/build" > /dev/null
  cmake --build "$root/build" -j --target swatcher > /dev/null
  demo=$root/build/demo
  cmake --install "$root/build" --prefix "$demo/prefix" > /dev/null
  swatcher=$demo/prefix/bin/swatcher
else
  swatcher=$(command -v swatcher) || { echo "swatcher is not on PATH" >&2; exit 1; }
  demo=$PWD/swatcher-demo
fi

mkdir -p "$demo"
cd "$demo"
rm -f overview.pov overview.ini overview.html overview*.png
echo "+ $swatcher '$here/library/*.inc' -R -Ooverview -G"
status=0
"$swatcher" "$here/library/*.inc" -R -Ooverview -G < /dev/null || status=$?
if [ "$status" != 0 ] || [ ! -f overview.ini ]; then
  echo "swatcher failed (exit status $status)" >&2
  exit 1
fi

if ! command -v povray > /dev/null 2>&1; then
  echo "POV-Ray is not installed (Debian: povray povray-includes fonts-liberation):"
  echo "the scene is in $demo/overview.pov; render it there with 'povray overview.ini'."
  exit 0
fi
echo "+ cd $demo && povray overview.ini"
povray overview.ini < /dev/null > povray.log 2>&1 || {
  echo "POV-Ray failed; see $demo/povray.log" >&2
  exit 1
}
echo "Rendered: $(ls "$demo"/overview*.png | tr '\n' ' ')"
echo "Catalogue page: $demo/overview.html"
