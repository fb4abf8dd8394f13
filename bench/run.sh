#!/usr/bin/env bash
# Measures swatcher on libraries of several shapes against grep, ripgrep and
# a read + tokenise floor program (bench/floor.cpp) that reads the same files
# and prints the same listing, on all processors and held to one processor by
# taskset, and swatcher on one processor against two (beside what the machine
# gains from a second processor for two separate runs); then the time per "*"
# pair written against creating a file by temp + rename, how time grows with
# the number of names, and colliding names.
# Needs hyperfine, ripgrep, taskset, bc and GNU time.
#   bench/run.sh [MEGABYTES]   (default 100: the size of each shape)
#   RUNS=n bench/run.sh        (timed runs per command, default 10)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-100}
runs=${RUNS:-10}
for tool in hyperfine rg taskset bc /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool (Debian: hyperfine, ripgrep, util-linux, bc, time)"; exit 1; }
done
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j >/dev/null
bin="$root/build/swatcher"
gen="$root/build/bench/swatcher_make_corpus"
floor="$root/build/bench/swatcher_floor"
work="$root/build/bench/work"
mkdir -p "$work"
cd "$work"

# shape name, then the generator's arguments after the directory
shapes=(
  "library:$size"
  "spread:--spread:$size"
  "lines-4k:--long:$size:4096"
  "lines-64k:--long:$size:65536"
  "lines-1m:--long:$size:1048576"
  "files-10k:--many:10000:$size"
  "files-100k:--many:100000:$size"
  "deep:--deep:20000:$size"
)
for shape in "${shapes[@]}"; do
  IFS=: read -r name first rest <<< "$shape"
  dir="$name-$size"
  [ -d "$dir" ] && continue
  if [ "${first#--}" != "$first" ]; then
    # shellcheck disable=SC2086
    "$gen" "$first" "$dir" ${rest//:/ }
  else
    "$gen" "$dir" "$first"
  fi
done

# Medians rather than means: a single run disturbed by another process on
# the machine moves a mean far more than the median.
median() {  # median seconds of command $2 in hyperfine's CSV export $1
  awk -F, -v cmd="$2" 'NR > 1 && $1 == cmd { print $4 }' "$1"
}
ratio() { echo "$1 / $2" | bc -l; }

# The median of the numbers on standard input.
middle() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The programs are run in RUNS rounds, one run of each per round, and each
# ratio is the median over the rounds of the ratio within a round: a shared
# machine that grows slower or faster during a measurement then moves both
# programs of a ratio alike. The outputs go through a pipe: grep stops at
# the first match when its output is /dev/null. swatcher's exit status after
# a completed run is 1.
measure() {  # measure OUT PREFIX DIR: a line per round of the times of grep, rg, floor, swatcher
  local out=$1 prefix=$2 dir=$3 round warm=2
  : > "$out"
  for ((round = 0; round < runs; round++)); do
    hyperfine -N -i -w "$warm" -r 1 --output=pipe --export-csv round.csv \
      -n grep "$prefix grep -r -c declare $dir" \
      -n rg "$prefix rg -c --no-ignore declare $dir" \
      -n floor "$prefix $floor $dir" \
      -n swatcher "$prefix $bin $dir/*.inc -R" >/dev/null 2>&1
    awk -F, 'NR > 1 { t[$1] = $4 } END { print t["grep"], t["rg"], t["floor"], t["swatcher"] }' \
      round.csv >> "$out"
    warm=0
  done
}
# Columns of measure's lines.
grepTime=1 rgTime=2 floorTime=3 swatcherTime=4
time_of() { awk -v c="$2" '{ print $c }' "$1" | middle; }       # time_of OUT COLUMN
ratio_of() { awk -v a="$2" -v b="$3" '{ print $a / $b }' "$1" | middle; }  # ratio_of OUT A B

# The median over RUNS rounds of two runs each of the time of command $1
# over the time of command $2 in the same round.
roundsRatio() {  # roundsRatio COMMAND_A COMMAND_B
  local round
  : > rounds.txt
  for ((round = 0; round < runs; round++)); do
    hyperfine -N -i -r 2 --output=pipe --export-csv round.csv -n a "$1" -n b "$2" >/dev/null 2>&1
    awk -F, 'NR > 1 { t[$1] = $4 } END { print t["a"] / t["b"] }' round.csv >> rounds.txt
  done
  middle < rounds.txt
}

# One processor against two, for swatcher alone.
speedup() {  # speedup DIR
  roundsRatio "taskset -c 0 $bin $1/*.inc -R" "taskset -c 0,1 $bin $1/*.inc -R"
}

# What the machine itself gains from a second processor, for comparison: two
# one-processor runs, one on each processor, the same two one after the other
# against started together.
together() {  # together DIR
  local one="$bin '$1/*.inc' -R >/dev/null"
  roundsRatio "bash -c \"taskset -c 0 $one; taskset -c 1 $one\"" \
    "bash -c \"taskset -c 0 $one & taskset -c 1 $one; wait\""
}

printf 'shapes of %s MB each; %s processors (%s)\n' "$size" "$(nproc)" "$(uptime | sed 's/.*load/load/')"
printf '| shape | files | swatcher | × grep | × rg | × floor | 1 processor × grep | 2 processors: faster than 1 | two 1-processor runs at once: faster than in a row |\n'
printf '| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n'
for shape in "${shapes[@]}"; do
  name=${shape%%:*}
  dir="$name-$size"
  # The floor must give the same listing, or it measures something else.
  "$bin" "$dir/*.inc" -R | head -n -2 | grep -v '^$' > listing.swatcher || true
  "$floor" "$dir" > listing.floor
  cmp -s listing.swatcher listing.floor || echo "note: the floor's listing of $name differs"
  measure "$name.all.txt" "" "$dir"
  measure "$name.one.txt" "taskset -c 0" "$dir"
  all="$name.all.txt"
  printf '| %s | %s | %.3f s | %.2f | %.2f | %.2f | %.2f | %.2f × | %.2f × |\n' "$name" \
    "$(find "$dir" -type f | wc -l)" "$(time_of "$all" $swatcherTime)" \
    "$(ratio_of "$all" $swatcherTime $grepTime)" "$(ratio_of "$all" $swatcherTime $rgTime)" \
    "$(ratio_of "$all" $swatcherTime $floorTime)" \
    "$(ratio_of "$name.one.txt" $swatcherTime $grepTime)" "$(speedup "$dir")" "$(together "$dir")"
done
hyperfine -N -i -w 2 -r "$runs" --output=pipe --export-csv scene.csv \
  -n grep "grep -r -c declare library-$size" \
  -n scene --prepare "rm -f all.pov all.ini" "$bin library-$size/*.inc -R -Oall" >/dev/null 2>&1
printf 'scan and write one scene with every name (library): %.3f s = %.2f × grep\n' \
  "$(median scene.csv scene)" "$(ratio "$(median scene.csv scene)" "$(median scene.csv grep)")"
for name in library lines-1m; do
  rss=$( { /usr/bin/time -f %M "$bin" "$name-$size/*.inc" -R 2>&1 >/dev/null || true; } | tail -1)
  printf 'peak memory of the scan of %s: %s MB\n' "$name" "$((rss / 1024))"
done

# A "*" pair per source against one file made by temp + rename: new pairs
# (the files are not written through to the disk, as there is no old file
# to lose), then the same pairs replaced (each file written through before
# its rename, as a file made by temp + fsync + rename).
sources=2000
[ -f pairs-src/f$((sources - 1)).inc ] || "$gen" --many pairs-src "$sources" 1
rm -rf pairs && mkdir pairs
"$bin" "pairs-src/*.inc" "-Opairs/*" > /dev/null
pairs=$(find pairs -name '*.pov' | wc -l)
hyperfine -N -i -w 1 -r 5 --output=pipe --export-csv pairs.csv \
  -n pairs --prepare "bash -c 'rm -rf pairs && mkdir pairs'" "$bin pairs-src/*.inc -Opairs/*" \
  -n replace --prepare "bash -c 'rm -rf replace && mkdir replace'" "$floor --replace replace $pairs" \
  -n replaced --prepare true "$bin pairs-src/*.inc -Opairs/* --yes" \
  -n synced --prepare true "$floor --replace replace $pairs --sync" >/dev/null 2>&1
pair=$(median pairs.csv pairs) replace=$(median pairs.csv replace)
replaced=$(median pairs.csv replaced) synced=$(median pairs.csv synced)
perItem() { echo "$1 * 1000000 / $pairs" | bc -l; }
printf '"*" pairs: %.1f µs per new pair written, %.1f µs per file by temp + rename (%.2f ×)\n' \
  "$(perItem "$pair")" "$(perItem "$replace")" "$(ratio "$pair" "$replace")"
printf '"*" pairs replaced: %.1f µs per pair, %.1f µs per file replaced by temp + fsync + rename (%.2f ×)\n' \
  "$(perItem "$replaced")" "$(perItem "$synced")" "$(ratio "$replaced" "$synced")"

echo "scaling, one file of N names (time(2N) / time(N)):"
previous_scene="" previous_list=""
for n in 10000 20000 40000 80000; do
  [ -f "single$n.inc" ] || "$gen" --single "single$n.inc" "$n"
  rm -f "list$n.lst"
  "$bin" "single$n.inc" "@list$n" >/dev/null </dev/null || true
  hyperfine -i -N -w 3 -r 20 --export-csv "single$n.csv" \
    -n scene --prepare "rm -f out$n.pov out$n.ini" "$bin single$n.inc -Oout$n" \
    -n list "$bin @list$n" >/dev/null 2>&1
  scene=$(median "single$n.csv" scene) list=$(median "single$n.csv" list)
  if [ -n "$previous_scene" ]; then
    printf '  N=%-6s scan+write %.4f s (x%.2f)   read list %.4f s (x%.2f)\n' "$n" "$scene" \
      "$(ratio "$scene" "$previous_scene")" "$list" "$(ratio "$list" "$previous_list")"
  else
    printf '  N=%-6s scan+write %.4f s          read list %.4f s\n' "$n" "$scene" "$list"
  fi
  previous_scene=$scene previous_list=$list
done

# Names made to collide in the standard library's string hash: the
# catalogue must take them as fast as ordinary ones (a chained index took
# 27 s for 100,000 of them).
bench="$root/build/bench/swatcher_bench"
if [ -x "$bench" ]; then
  "$bench" --benchmark_filter='CatalogueCollidingNames' --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"BM_/ { name = $1; gsub(/"/, "", name); seconds = $3 / 1e9
      printf "%s: %.3f s %s\n", name, seconds, seconds < 1 ? "(within 1 s)" : "(OVER the 1 s budget)"
      if (seconds >= 1) failed = 1 } END { exit failed }'
fi
