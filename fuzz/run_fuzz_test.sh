#!/usr/bin/env bash
# One fuzz target under CTest: replays its seed corpus and every kept crash
# input, then fuzzes for a bounded time. New inputs go to a scratch corpus in
# the build tree, never into the source tree.
#   run_fuzz_test.sh <fuzzer> <fuzz source dir> <target> <work dir> <seconds>
set -eu
fuzzer=$1 src=$2 target=$3 work=$4 seconds=$5
mkdir -p "$work/corpus" "$work/artifacts"
inputs=("$src/corpus/$target")
[ -d "$src/regressions/$target" ] && inputs+=("$src/regressions/$target")

# Replay: each file once, every property checked.
for dir in "${inputs[@]}"; do
  find "$dir" -type f -print0 | xargs -0 -r "$fuzzer" -runs=1 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/" > "$work/replay.log" 2>&1 ||
    { tail -40 "$work/replay.log"; echo "replaying $dir failed"; exit 1; }
done

exec "$fuzzer" "$work/corpus" "${inputs[@]}" -max_total_time="$seconds" -rss_limit_mb=2048 \
  -timeout=20 -max_len=8192 -print_final_stats=1 -artifact_prefix="$work/artifacts/"
