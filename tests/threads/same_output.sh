#!/usr/bin/env bash
# Files are scanned, scene cases put together and "*" pairs written on
# worker threads; what a run prints and writes must not depend on how many
# there are. Runs the same jobs held to one processor (no worker threads)
# and on all of them, and compares everything byte for byte.
#   same_output.sh <program> <corpus generator>
set -u
program=$(realpath "$1")
generator=$(realpath "$2")
command -v taskset >/dev/null || { echo "skipped: needs taskset"; exit 77; }
[ "$(nproc)" -ge 2 ] || { echo "skipped: one processor only"; exit 77; }
work=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-threads.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
"$generator" corpus 6 > /dev/null
"$generator" --single corpus/one_large.inc 5000 > /dev/null

failures=0
# compares the directories one and all, the runs of case "$*"
compare_directories() {
  if ! diff -r one all > diff.txt; then
    echo "FAIL: $*: output differs with worker threads"
    head -20 diff.txt
    failures=$((failures + 1))
  else
    echo "ok: $* ($(ls one | wc -l) files, $(wc -l < one/stdout.txt) lines of output)"
  fi
}

# runs the program with arguments "$@" once per processor setting, each in
# a fresh output directory, and compares the two directories and outputs
compare_runs() {
  rm -rf one all && mkdir one all
  (cd one && taskset -c 0 "$program" "$@" > stdout.txt < /dev/null)
  (cd all && "$program" "$@" > stdout.txt < /dev/null)
  [ "$(ls one | wc -l)" -gt 1 ] || { echo "FAIL: $*: nothing written"; failures=$((failures + 1)); }
  compare_directories "$@"
}

# the same, with each run made twice in its directory: the second replaces
# the first one's files, answering every question "a"
compare_second_runs() {
  rm -rf one all && mkdir one all
  (cd one && taskset -c 0 "$program" "$@" > /dev/null < /dev/null &&
    taskset -c 0 "$program" "$@" --yes > stdout.txt < /dev/null)
  (cd all && "$program" "$@" > /dev/null < /dev/null && "$program" "$@" --yes > stdout.txt < /dev/null)
  compare_directories "$@" twice
}

compare_runs "$work/corpus/*.inc" -R -Oall @names
compare_runs "$work/corpus/*.inc" -R "-O*" /COLORS
compare_runs "$work/corpus/*.inc" -R "-O*"
compare_second_runs "$work/corpus/*.inc" -R "-O*"
(cd one && "$program" "$work/corpus/*.inc" -R @names > /dev/null < /dev/null)
cp one/names.lst names.lst
compare_runs "@$work/names" -Ofromlist
[ "$failures" -eq 0 ]
