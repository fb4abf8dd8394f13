#!/usr/bin/env bash
# Render test: run swatcher on the fixture library, render the scene it
# writes with POV-Ray, and check what POV-Ray made of it.
#
#   render_scene.sh <swatcher> <work-dir> <case-name> <expected-frames> <swatcher args...>
#
# The work directory is emptied and receives lib/ (the fixture library,
# one source in a directory whose name holds a double quote and a
# backslash, under a file name with both too), fonts/COURBD.TTF and the
# template fixtures.  swatcher runs there with the given arguments and
# stdin from /dev/null; then "povray <case-name>.ini" renders small PPM
# frames.  Checks:
#   - POV-Ray exits with 0 and reports no parse error;
#   - exactly <expected-frames> frames are written, none of them one flat
#     colour;
#   - the samples POV-Ray traces are numbered as the animation promises:
#     every sample once for the built-in layouts, the first sample of
#     each image for a template; each traced name is declared in the
#     source file the scene names for it (a fixture, or one of POV-Ray's
#     include files);
#   - every name of SWATCHER_EXPECT_SAMPLES (blank-separated) is traced.
# An argument "{stock}..." stands for POV-Ray's include directory followed
# by the rest of it.
# Exit status 77 (a skip for CTest) when POV-Ray, its include files or
# the label font are not installed.
#
# Environment: SWATCHER_POV_INCLUDE (POV-Ray's include directory),
# SWATCHER_LABEL_FONT (a TrueType font to use as COURBD.TTF),
# SWATCHER_RENDER_SIZE (POV-Ray size options, default "+W80 +H60"),
# SWATCHER_EXPECT_SAMPLES (names that must be among the traced samples),
# SWATCHER_RENDER_LIBRARY (further directories, blank-separated, for
# POV-Ray's library path and for the traced sources: a scene that includes
# its sources by name).

set -u

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

if [ $# -lt 4 ]; then
  echo "usage: $0 <swatcher> <work-dir> <case-name> <expected-frames> <swatcher args...>" >&2
  exit 2
fi
swatcher=$1 work=$2 name=$3 frames_expected=$4
shift 4

case $0 in
  */*) here=$(cd "${0%/*}" && pwd) ;;
  *) here=$PWD ;;
esac
fixtures=$here/fixtures
include_dir=${SWATCHER_POV_INCLUDE:-/usr/share/povray-3.7/include}
font=${SWATCHER_LABEL_FONT:-/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf}
read -r -a size_opts <<< "${SWATCHER_RENDER_SIZE:-+W80 +H60}"

command -v povray > /dev/null 2>&1 ||
  skip "povray is not on PATH (install the povray package to run the render tests)"
[ -f "$include_dir/colors.inc" ] ||
  skip "POV-Ray include files not found in $include_dir (install povray-includes or set SWATCHER_POV_INCLUDE)"
[ -f "$font" ] ||
  skip "label font $font not found (install fonts-liberation or set SWATCHER_LABEL_FONT)"
[ -x "$swatcher" ] || fail "swatcher binary '$swatcher' is not executable"
case $swatcher in /*) ;; *) swatcher=$PWD/$swatcher ;; esac

# The file names that need quoting in the scene are made here, not kept
# in the repository, so that a checkout works on every file system.
odd_dir='dir"q\b'
odd_file='odd"name\x.inc'

case $work in ''|/) fail "refusing work directory '$work'" ;; esac
rm -rf "$work" && mkdir -p "$work" || fail "cannot create $work"
cd "$work" || fail "cannot enter $work"
work=$PWD
mkdir -p fonts "lib/$odd_dir" &&
  cp "$font" fonts/COURBD.TTF &&
  cp "$fixtures"/lib/*.inc lib/ &&
  cp "$fixtures/odd/odd.inc" "lib/$odd_dir/$odd_file" &&
  cp "$fixtures"/template*.pov . ||
  fail "cannot copy the fixtures into $work"

# --- the scene ---------------------------------------------------------

args=()
for arg in "$@"; do
  case $arg in "{stock}"*) arg=$include_dir${arg#"{stock}"} ;; esac
  args+=("$arg")
done
# No configuration file: the scene is rendered with the options given here.
SWATCHER_CONFIG=$work/no-config.ini "$swatcher" "${args[@]}" < /dev/null > swatcher.out 2>&1
status=$?
if [ "$status" -gt 1 ]; then
  cat swatcher.out
  fail "swatcher $* ended with status $status"
fi
for f in "$name.pov" "$name.ini"; do
  if [ ! -s "$f" ]; then
    cat swatcher.out
    fail "swatcher $* did not write $f"
  fi
done

# --- the render --------------------------------------------------------

# HOME points into the work directory so that no personal POV-Ray
# settings take part; relative library paths keep odd characters of the
# build directory away from POV-Ray's option parser.
read -r -a more_dirs <<< "${SWATCHER_RENDER_LIBRARY:-}"
more_opts=()
for dir in "${more_dirs[@]}"; do more_opts+=("+L$dir"); done
HOME=$work povray "$name.ini" "${size_opts[@]}" -D +FP \
  +Lfonts +Llib "+L$include_dir" "${more_opts[@]}" > povray.log 2>&1
status=$?
if [ "$status" -ne 0 ] || grep -a -q 'Parse Error' povray.log; then
  grep -a -B3 -A3 -E 'Parse Error|Fatal error|Render failed' povray.log | head -n 40
  fail "povray $name.ini ended with status $status"
fi

shopt -s nullglob
frames=(*.ppm)
shopt -u nullglob
if [ "${#frames[@]}" -ne "$frames_expected" ]; then
  fail "expected $frames_expected frames, found ${#frames[@]}: ${frames[*]}"
fi

# A frame is flat when all its pixels are equal.  The pixel data is the
# tail of the file; the header gives its size.
for frame in "${frames[@]}"; do
  read -r width height maxval < <(
    head -c 1024 "$frame" | LC_ALL=C tr -c '[:print:]\n' ' ' |
      awk 'NR > 1 && !/^#/ { printf "%s ", $0; if (++n == 2) exit }')
  [ -n "${maxval:-}" ] || fail "$frame is not a PPM image"
  bytes=$((width * height * 3))
  [ "$maxval" -gt 255 ] && bytes=$((bytes * 2))
  colours=$(tail -c "$bytes" "$frame" | od -An -v -tu1 -w3 | sort -u | head -n 2 | wc -l)
  [ "$colours" -ge 2 ] || fail "$frame is one flat colour"
done

# --- the traced samples ------------------------------------------------

# Each parsed sample traces a line
#   >>>>>>>> Texture nr. K: "NAME" from file "FILE"
# (Color, Pigment, Finish, Normal or Material for the other kinds).  Lines without a name belong to numbers past
# the last sample and are not samples.  POV-Ray wraps console lines at 80
# columns, so the fixture names are kept short.
kinds='(Texture|Color|Pigment|Finish|Normal|Material)'
traced=$(grep -a -E "^>>>>>>>> $kinds nr\\. [0-9]+: \".*\" from file \".*\"\$" povray.log)
cases=$(grep -c -E '^ *#case \([0-9]+\)$' "$name.pov")

# The template layout declares the sample number at the start of a line,
# the built-in layouts declare it indented, as a default.
if nr_line=$(grep -m1 -E "^#declare ${kinds}Nr = int\\([0-9]+\\*clock" "$name.pov"); then
  product=$(sed -E 's/^[^(]*\(([0-9]+)\*clock.*/\1/' <<< "$nr_line")
  [ "$frames_expected" -gt 0 ] && [ $((product % frames_expected)) -eq 0 ] ||
    fail "template header '$nr_line' does not fit $frames_expected frames"
  step=$((product / frames_expected))
  expected=$(for ((k = 0; k < frames_expected; k++)); do echo $((k * step + 1)); done)
else
  expected=$(seq 1 "$cases")
fi

got=$(sed -E 's/^[^0-9]*([0-9]+):.*/\1/' <<< "$traced" | grep . | sort -n)
if [ "$got" != "$(sort -n <<< "$expected" | grep .)" ]; then
  echo "expected sample numbers:" $expected
  echo "traced sample numbers:  " $got
  fail "the frames did not trace the expected samples"
fi

# File names come back through POV-Ray's string escapes; each must name
# a fixture source that declares the traced name.
while IFS= read -r line; do
  [ -n "$line" ] || continue
  sample=$(sed -E 's/^[^"]*"([^"]*)" from file .*/\1/' <<< "$line")
  file=${line#*\" from file \"}
  file=${file%\"}
  case $file in
    "$odd_file") source="lib/$odd_dir/$odd_file" ;;
    *) source="lib/$file" ;;
  esac
  [ -f "$source" ] || source=$include_dir/$file
  for dir in "${more_dirs[@]}"; do [ -f "$source" ] || source=$dir/$file; done
  [ -f "$source" ] || fail "traced file name '$file' is not a source: $line"
  grep -q -E "^#declare( deprecated( once)? \"[^\"]*\")? $sample *(=|$)" "$source" ||
    fail "'$sample' is not declared in $source: $line"
done <<< "$traced"

for sample in ${SWATCHER_EXPECT_SAMPLES:-}; do
  grep -q -F ": \"$sample\" from file" <<< "$traced" || fail "'$sample' was not traced"
done

echo "PASS: $name: ${#frames[@]} frames, $(grep -c . <<< "$traced") traced samples"
exit 0
