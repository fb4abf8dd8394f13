#!/usr/bin/env bash
# Runs one end-to-end case of swatcher in a fresh temporary directory and
# compares standard output, exit status and the resulting files byte for byte.
#
# A case is a directory holding:
#   args             one command-line word per line; $RUN is the run
#                    directory, $BIN the directory of the program
#   stdin            (optional) standard input, else /dev/null
#   config           (optional) becomes swatcher.ini beside the program
#   setup/           (optional) files copied into the run directory first
#   prepare.sh       (optional) run in the run directory before the program
#                    (read-only files, links, ...)
#   expected/stdout  the console text, with $RUN and $BIN put back
#   expected/status  the exit status
#   expected/tree/   every file the run directory holds afterwards, with
#                    $RUN and $BIN for the paths of the run; the date in
#                    line 2 of a scene file reads MM/DD/YYYY
#
# With UPDATE=1 the expected files are written from this run instead (review
# them line by line before committing).
set -u
program=$1
case_dir=$(cd "$2" && pwd)
name=$(basename "$case_dir")

work=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-e2e.XXXXXX")
cleanup() { chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
run="$work/run"
bin="$work/bin"
mkdir "$run" "$bin"
cp "$program" "$bin/swatcher"
[ -f "$case_dir/config" ] && cp "$case_dir/config" "$bin/swatcher.ini"
[ -d "$case_dir/setup" ] && cp -a "$case_dir/setup/." "$run/"
if [ -f "$case_dir/prepare.sh" ]; then
  (cd "$run" && RUN="$run" BIN="$bin" bash "$case_dir/prepare.sh") || { echo "$name: prepare.sh failed"; exit 1; }
fi

args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r word || [ -n "$word" ]; do
    word=${word//\$RUN/$run}
    word=${word//\$BIN/$bin}
    args+=("$word")
  done < "$case_dir/args"
fi
input=/dev/null
[ -f "$case_dir/stdin" ] && input="$case_dir/stdin"

(cd "$run" && exec "$bin/swatcher" "${args[@]}" < "$input" > "$work/stdout.raw")
status=$?

# Paths of this run are shown as $RUN and $BIN.
sed -e "s|$run|\$RUN|g" -e "s|$bin|\$BIN|g" "$work/stdout.raw" > "$work/stdout"
# Written files name this run's paths as $RUN and $BIN too.
chmod -R u+rwx "$run"
while IFS= read -r -d '' file; do
  sed -i -e "s|$run|\$RUN|g" -e "s|$bin|\$BIN|g" "$file"
done < <(find "$run" -type f -print0)
# The creation date of a scene file changes every day.
while IFS= read -r -d '' scene; do
  sed -i -E '2s|^(// This file was created on )[0-9]{2}/[0-9]{2}/[0-9]{4}( by SWATCHER for rendering)$|\1MM/DD/YYYY\2|' "$scene"
done < <(find "$run" -type f -name '*.pov' -print0)

expected="$case_dir/expected"
if [ "${UPDATE:-0}" = 1 ]; then
  rm -rf "$expected"
  mkdir -p "$expected/tree"
  cp "$work/stdout" "$expected/stdout"
  echo "$status" > "$expected/status"
  cp -a "$run/." "$expected/tree/"
  echo "$name: expected files written; review them"
  exit 0
fi

failed=0
if ! cmp -s "$work/stdout" "$expected/stdout"; then
  echo "$name: standard output differs (expected, actual):"
  diff -u "$expected/stdout" "$work/stdout" | head -60
  failed=1
fi
if [ "$status" != "$(cat "$expected/status")" ]; then
  echo "$name: exit status $status, expected $(cat "$expected/status")"
  failed=1
fi
tree="$expected/tree"
[ -d "$tree" ] || { tree="$work/empty"; mkdir "$tree"; }
if ! diff -r "$tree" "$run" > "$work/tree.diff"; then
  echo "$name: files differ (expected, actual):"
  head -80 "$work/tree.diff"
  failed=1
fi
[ "$failed" = 0 ] && echo "$name: ok"
exit "$failed"
