#!/usr/bin/env bash
# Measures what the catalogue page (/G) adds to writing a scene of N names
# (default 100000), and, when Chromium is installed, how the page of those
# names loads and filters in headless Chromium. Needs hyperfine.
#   bench/page.sh [NAMES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
names=${1:-100000}
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j >/dev/null
bin="$root/build/swatcher"
work="$root/build/bench/work"
mkdir -p "$work"
cd "$work"
command -v hyperfine >/dev/null || { echo "needs hyperfine"; exit 1; }
[ -f "single$names.inc" ] || "$root/build/bench/swatcher_make_corpus" --single "single$names.inc" "$names"

# swatcher's exit status after a completed run is 1, hence -i.
hyperfine -i -N -w 3 -r 20 --export-csv page.csv \
  -n scene --prepare "rm -f page$names.pov page$names.ini page$names.html" \
  "$bin single$names.inc -Opage$names" \
  -n scene+page --prepare "rm -f page$names.pov page$names.ini page$names.html" \
  "$bin single$names.inc -Opage$names /G" >/dev/null 2>&1
median() { awk -F, -v cmd="$1" 'NR > 1 && $1 == cmd { print $4 }' page.csv; }
scene=$(median scene) both=$(median scene+page)
printf '%s names: scene %.4f s, scene and page %.4f s (page %.1f MB, +%.4f s)\n' "$names" \
  "$scene" "$both" "$(echo "$(stat -c %s "page$names.html") / 1000000" | bc -l)" \
  "$(echo "$both - $scene" | bc -l)"

if command -v chromium >/dev/null && command -v python3 >/dev/null; then
  python3 "$root/bench/page_bench.py" "page$names.html" "metal_99"
else
  echo "Chromium or python3 missing: page load not measured"
fi
