#!/usr/bin/env bash
# Builds swatcher, writes the overview scene of the bundled sample library
# into build/demo/ and, when POV-Ray is installed, renders it there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j >/dev/null

demo="$root/build/demo"
mkdir -p "$demo"
cd "$demo"
rm -f overview.pov overview.ini overview*.png
# swatcher reports a completed run with exit status 1.
"$root/build/swatcher" "$root/examples/library/*.inc" -R -Ooverview </dev/null || [ $? -eq 1 ]

if ! command -v povray >/dev/null 2>&1; then
  echo "POV-Ray is not installed: the scene is in $demo/overview.pov (render it with 'povray overview.ini')."
  exit 0
fi
# The label font: any bold monospace TrueType font named COURBD.TTF will do.
font=/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf
[ -f COURBD.TTF ] || { [ -f "$font" ] && cp "$font" COURBD.TTF; } || true
includes=/usr/share/povray-3.7/include
povray overview.ini +L"$demo" +L"$includes" -D +FN >povray.log 2>&1 || {
  echo "POV-Ray failed; see $demo/povray.log"; exit 1; }
echo "Rendered: $(ls "$demo"/overview*.png | tr '\n' ' ')"
