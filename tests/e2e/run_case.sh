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
#                    (read-only files, links, ...); its exit status 77
#                    skips the case where that cannot be made
#   expected/stdout  the console text, with $RUN and $BIN put back
#   expected/status  the exit status
#   expected/stderr  (optional) the messages on standard error, with $RUN and
#                    $BIN put back; without it standard error must be empty
#   expected/tree/   every file the run directory holds afterwards, with
#                    $RUN and $BIN for the paths of the run; the date in
#                    line 2 of a scene file reads MM/DD/YYYY
#   posix_only       (optional) the reason why the case does not apply on
#                    Windows; there it is skipped (exit status 77)
#   windows_only     (optional) the same for a case of Windows forms (drive
#                    letters, attributes); skipped on other systems
#   program          (optional) where the program lies, relative to the
#                    case's temporary directory, instead of bin/swatcher
#                    (bin/swatcher.exe); $BIN is its directory, and config
#                    becomes the file beside it with the extension .ini
#
# Windows (SWATCHER_E2E_SYSTEM=windows, the program run through the command
# in SWATCHER_E2E_EMULATOR, e.g. Wine): $RUN and $BIN in args become the
# Windows form of the directories ("Z:\...\run"). Console text and every file
# the program wrote must end its lines with CR LF; the line ends are then
# compared as LF. The Windows form of the run's paths is mapped back to
# $RUN and $BIN (tests/wine/windows_form.pl), and the paths of the
# "Written ... file" lines are expected upper-cased. Where a case's output
# really differs on Windows, expected/stdout.windows, expected/status.windows
# and expected/tree.windows/ take the place of the POSIX files. Standard
# error is not compared on Windows: the program writes nothing there, and
# the emulator may.
#
# With UPDATE=1 the expected files are written from this run instead (review
# them line by line before committing); on Windows only the .windows files
# that the run needs, except for a case that is Windows only.
set -u
program=$1
case_dir=$(cd "$2" && pwd)
name=$(basename "$case_dir")
system=${SWATCHER_E2E_SYSTEM:-posix}
read -r -a emulator <<< "${SWATCHER_E2E_EMULATOR:-}"
windows_form="$(dirname "$0")/../wine/windows_form.pl"

if [ "$system" = windows ] && [ -f "$case_dir/posix_only" ]; then
  echo "$name: skipped on Windows: $(cat "$case_dir/posix_only")"
  exit 77
fi
if [ "$system" != windows ] && [ -f "$case_dir/windows_only" ]; then
  echo "$name: skipped, Windows only: $(cat "$case_dir/windows_only")"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-e2e.XXXXXX")
cleanup() { chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
run="$work/run"
bin="$work/bin"
exe=swatcher
[ "$system" = windows ] && exe=swatcher.exe
if [ -f "$case_dir/program" ]; then
  place=$(cat "$case_dir/program")
  bin="$work/$(dirname "$place")"
  exe=$(basename "$place")
fi
mkdir -p "$run" "$bin"
cp "$program" "$bin/$exe"
[ -f "$case_dir/config" ] && cp "$case_dir/config" "$bin/${exe%.*}.ini"
# The case's configuration file is the one beside the program, or none: the
# user's and the system's configuration files are not looked at.
export SWATCHER_CONFIG="$bin/${exe%.*}.ini"
[ -d "$case_dir/setup" ] && cp -a "$case_dir/setup/." "$run/"
if [ -f "$case_dir/prepare.sh" ]; then
  (cd "$run" && RUN="$run" BIN="$bin" bash "$case_dir/prepare.sh")
  prepared=$?
  # 77: what the case needs cannot be made here (the reason is printed).
  [ "$prepared" = 77 ] && { echo "$name: skipped"; exit 77; }
  [ "$prepared" = 0 ] || { echo "$name: prepare.sh failed"; exit 1; }
fi

# The directories as the program names them.
run_arg=$run
bin_arg=$bin
if [ "$system" = windows ]; then
  run_arg="Z:${run//\//\\}"
  bin_arg="Z:${bin//\//\\}"
  # What the run directory holds before the run; the rest the program wrote.
  (cd "$run" && find . -type f -exec md5sum {} +) > "$work/before"
fi

args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r word || [ -n "$word" ]; do
    word=${word//\$RUN/$run_arg}
    word=${word//\$BIN/$bin_arg}
    args+=("$word")
  done < "$case_dir/args"
fi
input=/dev/null
[ -f "$case_dir/stdin" ] && input="$case_dir/stdin"

(cd "$run" && exec "${emulator[@]}" "$bin/$exe" "${args[@]}" < "$input" > "$work/stdout.raw" 2> "$work/stderr.raw")
status=$?

expected="$case_dir/expected"
failed=0
if [ "$system" = windows ]; then
  # Lines end in CR LF on Windows; a lone LF is a fault.
  crlf_to_lf() {
    if perl -ne 'exit 1 if /(?<!\r)\n/' "$1"; then
      perl -pi -e 's/\r\n/\n/g' "$1"
    else
      echo "$name: $2 has a line end without CR"
      failed=1
    fi
  }
  crlf_to_lf "$work/stdout.raw" "standard output"
  (cd "$run" && find . -type f -exec md5sum {} +) > "$work/after"
  while IFS= read -r file; do
    crlf_to_lf "$run/$file" "${file#./}"
    perl "$windows_form" actual "$run" "$bin" "$run/$file"
  done < <(sort "$work/before" | comm -13 - <(sort "$work/after") | sed 's/^[0-9a-f]*  //')
  perl "$windows_form" actual "$run" "$bin" "$work/stdout.raw"
  # Expected files in the Windows form.
  windows_expected="$work/expected"
  mkdir "$windows_expected"
  for part in stdout status; do
    if [ -f "$expected/$part.windows" ]; then
      cp "$expected/$part.windows" "$windows_expected/$part"
    elif [ -f "$expected/$part" ]; then
      cp "$expected/$part" "$windows_expected/$part"
    fi
  done
  [ -f "$expected/stdout.windows" ] || [ ! -f "$windows_expected/stdout" ] ||
    perl "$windows_form" expected "$run" "$bin" "$windows_expected/stdout"
  if [ -d "$expected/tree.windows" ]; then
    cp -a "$expected/tree.windows" "$windows_expected/tree"
  elif [ -d "$expected/tree" ]; then
    cp -a "$expected/tree" "$windows_expected/tree"
  fi
  expected=$windows_expected
fi

# Paths of this run are shown as $RUN and $BIN.
sed -e "s|$run|\$RUN|g" -e "s|$bin|\$BIN|g" "$work/stdout.raw" > "$work/stdout"
sed -e "s|$run|\$RUN|g" -e "s|$bin|\$BIN|g" "$work/stderr.raw" > "$work/stderr"
# Written files name this run's paths as $RUN and $BIN too.
chmod -R u+rwx "$run"
while IFS= read -r -d '' file; do
  sed -i -e "s|$run|\$RUN|g" -e "s|$bin|\$BIN|g" "$file"
done < <(find "$run" -type f -print0)
# The creation date of a scene file changes every day.
while IFS= read -r -d '' scene; do
  sed -i -E '2s|^(// This file was created on )[0-9]{2}/[0-9]{2}/[0-9]{4}( by SWATCHER for rendering)$|\1MM/DD/YYYY\2|' "$scene"
done < <(find "$run" -type f -name '*.pov' -print0)

if [ "${UPDATE:-0}" = 1 ] && [ "$system" = windows ] && [ ! -f "$case_dir/windows_only" ]; then
  # Windows files only where this run differs from the POSIX files.
  expected="$case_dir/expected"
  rm -rf "$expected/stdout.windows" "$expected/status.windows" "$expected/tree.windows"
  cp "$expected/stdout" "$work/stdout.posix"
  perl "$windows_form" expected "$run" "$bin" "$work/stdout.posix"
  cmp -s "$work/stdout" "$work/stdout.posix" || cp "$work/stdout" "$expected/stdout.windows"
  [ "$status" = "$(cat "$expected/status")" ] || echo "$status" > "$expected/status.windows"
  posix_tree="$expected/tree"
  [ -d "$posix_tree" ] || { posix_tree="$work/empty"; mkdir "$posix_tree"; }
  diff -r "$posix_tree" "$run" > /dev/null || cp -a "$run" "$expected/tree.windows"
  echo "$name: Windows files written where needed; review them"
  exit 0
fi
if [ "${UPDATE:-0}" = 1 ]; then
  expected="$case_dir/expected"
  rm -rf "$expected/stdout" "$expected/stderr" "$expected/status" "$expected/tree"
  mkdir -p "$expected/tree"
  cp "$work/stdout" "$expected/stdout"
  [ -s "$work/stderr" ] && cp "$work/stderr" "$expected/stderr"
  echo "$status" > "$expected/status"
  cp -a "$run/." "$expected/tree/"
  echo "$name: expected files written; review them"
  exit 0
fi

if ! cmp -s "$work/stdout" "$expected/stdout"; then
  echo "$name: standard output differs (expected, actual):"
  diff -u "$expected/stdout" "$work/stdout" | head -60
  failed=1
fi
if [ "$system" != windows ]; then
  expected_stderr="$expected/stderr"
  [ -f "$expected_stderr" ] || expected_stderr=/dev/null
  if ! cmp -s "$work/stderr" "$expected_stderr"; then
    echo "$name: standard error differs (expected, actual):"
    diff -u "$expected_stderr" "$work/stderr" | head -40
    failed=1
  fi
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
