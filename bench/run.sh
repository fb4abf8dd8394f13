#!/usr/bin/env bash
# Measures swatcher against the time grep needs to read the same corpus, and
# how its time grows with the number of names. Needs hyperfine and GNU time.
#   bench/run.sh [MEGABYTES]   (default 100)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-100}
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j >/dev/null
bin="$root/build/swatcher"
gen="$root/build/bench/swatcher_make_corpus"
work="$root/build/bench/work"
mkdir -p "$work"
cd "$work"
[ -d "corpus$size" ] || "$gen" "corpus$size" "$size"

for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool (Debian: hyperfine, time)"; exit 1; }
done

# Medians rather than means: a single run disturbed by another process on
# the machine moves a mean of 20 runs far more than the median.
median() {  # median seconds of command $2 in hyperfine's CSV export $1
  awk -F, -v cmd="$2" 'NR > 1 && $1 == cmd { print $4 }' "$1"
}

# swatcher's exit status after a completed run is 1, hence -i.
hyperfine -i -N -w 3 -r 20 --export-csv scan.csv \
  -n grep "bash -c 'grep -r -c declare corpus$size > grep.txt'" \
  -n scan "bash -c '$bin \"corpus$size/*.inc\" -R > scan.txt'" \
  -n scene --prepare 'rm -f all.pov all.ini' "bash -c '$bin \"corpus$size/*.inc\" -R -Oall > scene.txt'" \
  >/dev/null 2>&1
grep_time=$(median scan.csv grep)
printf 'corpus: %s MB, %s names; %s processors\n' "$size" "$(grep -c '^  ' scan.txt)" "$(nproc)"
printf 'scan and list:      %.3f s  = %.2f x grep (%.3f s)\n' "$(median scan.csv scan)" \
  "$(echo "$(median scan.csv scan) / $grep_time" | bc -l)" "$grep_time"
printf 'scan, write scene:  %.3f s  = %.2f x grep\n' "$(median scan.csv scene)" \
  "$(echo "$(median scan.csv scene) / $grep_time" | bc -l)"
rss=$( { /usr/bin/time -f %M "$bin" "corpus$size/*.inc" -R 2>&1 >/dev/null || true; } | tail -1)
printf 'peak memory of the scan: %s MB\n' "$((rss / 1024))"

echo "scaling, one file of N names (time(2N) / time(N)):"
previous_scene="" previous_list=""
for n in 10000 20000 40000 80000; do
  [ -f "single$n.inc" ] || "$gen" --single "single$n.inc" "$n"
  rm -f "list$n.lst"
  "$bin" "single$n.inc" "@list$n" >/dev/null </dev/null || true
  hyperfine -i -N -w 5 -r 40 --export-csv "single$n.csv" \
    -n scene --prepare "rm -f out$n.pov out$n.ini" "$bin single$n.inc -Oout$n" \
    -n list "$bin @list$n" >/dev/null 2>&1
  scene=$(median "single$n.csv" scene) list=$(median "single$n.csv" list)
  if [ -n "$previous_scene" ]; then
    printf '  N=%-6s scan+write %.4f s (x%.2f)   read list %.4f s (x%.2f)\n' "$n" "$scene" \
      "$(echo "$scene / $previous_scene" | bc -l)" "$list" "$(echo "$list / $previous_list" | bc -l)"
  else
    printf '  N=%-6s scan+write %.4f s          read list %.4f s\n' "$n" "$scene" "$list"
  fi
  previous_scene=$scene previous_list=$list
done
