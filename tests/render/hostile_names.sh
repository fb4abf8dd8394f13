#!/usr/bin/env bash
# Render test of odd and hostile names: file names and list file lines that
# come from outside must not turn into scene code, and names POV-Ray can
# read must still render.
#
#   hostile_names.sh <swatcher> <work-dir>
#
# The work directory gets render/ (where swatcher and POV-Ray run) and
# outside/, which every payload aims at and which must stay empty. Parts:
#   - a scan of sources with odd but legal names (";", "#", "'", a blank, a
#     double quote, a comma) and hostile ones (a line feed, an escape
#     sequence, a directory whose name closes the #include string early):
#     POV-Ray renders the scene without a parse error, every legal source
#     is traced, and the hostile ones are left out with a message;
#   - a list file whose lines carry scene code in place of a name: skipped
#     with a message, the rest renders; the list the scan wrote reads back
#     to the same samples (a source with a comma included);
#   - "*" output: every INI file names its scene so that POV-Ray finds it.
# Exit status 77 (a skip for CTest) when POV-Ray, its include files or the
# label font are not installed.
#
# Environment: SWATCHER_POV_INCLUDE, SWATCHER_LABEL_FONT (as for
# render_scene.sh).

set -u

skip() { echo "SKIP: $*"; exit 77; }
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

[ $# -eq 2 ] || { echo "usage: $0 <swatcher> <work-dir>" >&2; exit 2; }
swatcher=$1 work=$2
include_dir=${SWATCHER_POV_INCLUDE:-/usr/share/povray-3.7/include}
font=${SWATCHER_LABEL_FONT:-/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf}
command -v povray > /dev/null 2>&1 ||
  skip "povray is not on PATH (install the povray package to run the render tests)"
[ -f "$include_dir/colors.inc" ] ||
  skip "POV-Ray include files not found in $include_dir (install povray-includes or set SWATCHER_POV_INCLUDE)"
[ -f "$font" ] ||
  skip "label font $font not found (install fonts-liberation or set SWATCHER_LABEL_FONT)"
case $swatcher in /*) ;; *) swatcher=$PWD/$swatcher ;; esac
case $work in '' | /) echo "refusing work directory '$work'"; exit 1 ;; esac
rm -rf "$work" && mkdir -p "$work/render/fonts" "$work/outside" || exit 1
cd "$work/render" || exit 1
work=$(cd .. && pwd)
outside=$work/outside
cp "$font" fonts/COURBD.TTF

# Scene code that writes the file ../outside/NAME when POV-Ray parses it in
# render/. It holds no "/" (it must fit in a file name) and no double quote.
chars() { local c out=""; for c in $(printf '%s' "$1" | od -An -v -tu1); do out+="chr($c),"; done; echo "${out%,}"; }
payload() { echo "#fopen P concat($(chars "../outside/$1")) write #fclose P"; }

# Sources: each declares one texture named after it.
mkdir -p lib
declare_in() { mkdir -p "$(dirname "$1")" && printf '#declare %s = texture { pigment { rgb <0.2, 0.5, 0.8> } }\n' "$2" > "$1"; }
legal=(T_Plain T_Semi T_Hash T_Apos T_Blank T_Quote T_Comma T_Back)
declare_in lib/plain.inc T_Plain
declare_in 'lib/semi;colon.inc' T_Semi
declare_in 'lib/hash#x.inc' T_Hash
declare_in "lib/apos'x.inc" T_Apos
declare_in 'lib/sp ace.inc' T_Blank
declare_in 'lib/dq"x.inc' T_Quote
declare_in 'lib/comma,x.inc' T_Comma
declare_in 'lib/two\\"q.inc' T_Back
# A line feed (a new line of scene code), an escape sequence, and a
# directory whose backslash and double quote end the #include string.
hostile=("lib/new"$'\n'"$(payload l) #declare Q = 1.inc" "lib/esc"$'\e'"[2Jx.inc"
  "lib/a\\\" $(payload d)/x.inc")
declare_in "${hostile[0]}" T_NewLine
declare_in "${hostile[1]}" T_Escape
declare_in "${hostile[2]}" T_Dir

# render NAME: POV-Ray renders NAME.ini here; no parse error, frames made.
render() {
  HOME=$work povray "$1.ini" +W32 +H24 -D +FP +Lfonts +Llib "+L$include_dir" > "$1.log" 2>&1
  local status=$?
  if [ "$status" -ne 0 ] || grep -a -q -E 'Parse Error|Parse error' "$1.log"; then
    grep -a -B2 -A3 -E 'Parse Error|Parse error|Fatal error|Render failed' "$1.log" | head -n 20
    fail "povray $1.ini ended with status $status"
  fi
  ls "$1"*.ppm > /dev/null 2>&1 || fail "povray $1.ini wrote no frame"
}

# traced NAME: the sample names that rendering NAME traced, sorted.
traced() { grep -a -o -E '^>>>>>>>> Texture nr\. [0-9]+: "[^"]*"' "$1.log" | sed -E 's/.*"(.*)"/\1/' | sort; }

expect_traced() {
  local log=$1
  shift
  local expected
  expected=$(printf '%s\n' "$@" | sort)
  [ "$(traced "$log")" = "$expected" ] ||
    fail "$log traced [$(traced "$log" | tr '\n' ' ')], expected [$(echo $expected)]"
}

expect_nothing_outside() {
  [ -z "$(ls -A "$outside")" ] || fail "$1 wrote outside the render directory: $(ls -A "$outside")"
}

# --- a scan of odd and hostile names ---------------------------------
"$swatcher" 'lib/*.inc' /R /1 -Oscan @scan < /dev/null > scan.out 2> scan.err
render scan
expect_traced scan "${legal[@]}"
expect_nothing_outside "the scan's scene"
[ "$(grep -c 'cannot be named in an #include line' scan.err)" -eq 3 ] ||
  fail "the hostile sources were not all reported: $(cat scan.err)"
if LC_ALL=C grep -q $'\e' scan.out scan.err; then fail "an escape character reached the console"; fi
grep -q -F 'lib/esc^[[2Jx.inc' scan.out || fail "the escape is not shown in caret form: $(cat scan.out)"
# The list file keeps the sources whose path fits on a line.
grep -q -F "$work/render/lib/a\\\" " scan.lst || fail "scan.lst lacks the quoted directory's source"
[ "$(wc -l < scan.lst)" -eq 9 ] || fail "scan.lst has $(wc -l < scan.lst) lines, expected 9"
if LC_ALL=C grep -q $'\e' scan.lst; then fail "an escape character reached the list file"; fi

# --- list lines carrying scene code ----------------------------------
lib=$work/render/lib
{
  echo "$lib/plain.inc, T_Plain"
  echo "$lib/plain.inc, Jade } $(payload t) #declare Dummy = texture { Jade"
  echo "$lib/plain.inc, T_Plain } #declare T_Plain2 = texture { T_Plain"
} > hostile.lst
"$swatcher" @hostile -Olisted < /dev/null > listed.out 2> listed.err
render listed
expect_traced listed T_Plain
expect_nothing_outside "the list file's scene"
[ "$(grep -c 'is not a valid name; line skipped' listed.err)" -eq 2 ] ||
  fail "the list lines with scene code were not both reported: $(cat listed.err)"

# The scan's list file reads back to the same samples.
"$swatcher" @scan /1 -Oround < /dev/null > round.out 2> round.err
render round
expect_traced round "${legal[@]}"

# --- "*" output: each INI file names its scene ------------------------
mkdir stars
(cd stars && "$swatcher" '../lib/*.inc' -O* < /dev/null > ../stars.out 2> ../stars.err)
for name in plain 'semi;colon' 'hash#x' "apos'x" 'sp ace' 'dq"x' 'comma,x'; do
  [ -f "stars/$name.ini" ] || { fail "stars/$name.ini was not written"; continue; }
  # POV-Ray's own command line cannot take such a name: the INI file is
  # given under a plain one; the scene's name comes from inside it.
  cp "stars/$name.ini" stars/named.ini
  (cd stars && HOME=$work povray named.ini +W32 +H24 -D +FP "+L../fonts" "+L../lib" \
    "+L$include_dir" > "../star.log" 2>&1) || fail "povray could not render stars/$name.ini"
  grep -a -q 'Parse Error\|Cannot find' star.log && fail "stars/$name.ini: $(grep -a -m1 'Error' star.log)"
  [ -f "stars/$name.ppm" ] || fail "stars/$name.ini rendered no frame"
done
expect_nothing_outside "the \"*\" scenes"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "PASS: hostile names"
