#!/usr/bin/env bash
# Test of the Windows release zip: builds it with cpack from the cross
# build, checks what it holds, that swatcher.exe is stripped and carries its
# version resource and manifest, and runs the unpacked program under Wine on
# the example library, with the sample configuration file beside it.
#
#   release_zip.sh <cpack> <build-dir> <version> <wine-run.sh>
#
# Exit status 77 (a skip for CTest) when wrestool (icoutils) or the
# cross objdump is missing.
set -u

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

[ $# -eq 4 ] || { echo "usage: $0 <cpack> <build-dir> <version> <wine-run.sh>" >&2; exit 2; }
cpack=$1 build=$2 version=$3 wine_run=$4
command -v wrestool > /dev/null 2>&1 || skip "wrestool is not on PATH (install the icoutils package)"
objdump=x86_64-w64-mingw32-objdump
command -v "$objdump" > /dev/null 2>&1 || skip "$objdump is not on PATH (install binutils-mingw-w64-x86-64)"

work=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-zip.XXXXXX") || fail "no temporary directory"
trap 'rm -rf "$work"' EXIT

"$cpack" --config "$build/CPackConfig.cmake" -G ZIP -B "$work/package" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G ZIP failed"; }
folder=swatcher-$version-win64
zip="$work/package/$folder.zip"
[ -f "$zip" ] || fail "no $folder.zip made"

# What the zip holds: one folder, the program with its configuration file
# beside it, the README and the examples (no POSIX demo script).
(cd "$work" && cmake -E tar tf "$zip") | sed 's|/$||' | sort > "$work/contents"
for entry in swatcher.exe swatcher.ini README.md examples/library/palette.inc \
             examples/library/metals/brushed.inc examples/template.pov; do
  grep -q -x -F "$folder/$entry" "$work/contents" || fail "the zip lacks $entry"
done
grep -v -q "^$folder\(/\|$\)" "$work/contents" && fail "entries outside $folder/"
grep -q 'demo\.sh$' "$work/contents" && fail "the zip holds the POSIX demo script"

mkdir "$work/unpacked" && (cd "$work/unpacked" && cmake -E tar xf "$zip") || fail "cannot unpack"
program="$work/unpacked/$folder/swatcher.exe"

"$objdump" -h "$program" | grep -q '\.debug' && fail "swatcher.exe keeps debug sections"
wrestool -x --raw -t 16 "$program" | strings -el > "$work/version.txt"
for text in FileVersion ProductVersion; do
  grep -A1 -x "$text" "$work/version.txt" | tail -1 | grep -q -x -F "$version" ||
    fail "the version resource lacks $text $version"
done
wrestool -x --raw -t 24 "$program" > "$work/manifest.xml"
grep -q '<ws2:longPathAware>true</ws2:longPathAware>' "$work/manifest.xml" ||
  fail "the manifest does not ask for long paths"
grep -q '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a' "$work/manifest.xml" ||
  fail "the manifest does not name Windows 10 and 11"

# The unpacked program runs, reads the configuration file beside it and
# copies its lines into the INI file it writes; the example template makes
# a scene as well.
out=$("$wine_run" "$program" --version | tr -d '\r')
[ "$out" = "SWATCHER v$version" ] || fail "--version printed '$out'"
mkdir "$work/run" && cd "$work/run" || fail "cannot create the run directory"
"$wine_run" "$program" "..\\unpacked\\$folder\\examples\\library\\*.inc" /R /Ooverview > stdout.txt
[ -f overview.pov ] && [ -f overview.ini ] || { cat stdout.txt; fail "no scene written"; }
grep -q -F 'Library_Path="C:\Windows\Fonts"' overview.ini ||
  fail "the INI file lacks the lines of the sample configuration file"
grep -q -F 'T_Brushed_Steel' overview.pov || fail "the scene lacks a texture of the example library"
"$wine_run" "$program" "..\\unpacked\\$folder\\examples\\library\\*.inc" /R \
  "/T..\\unpacked\\$folder\\examples\\template" /Omine > stdout.txt
grep -q -F 'camera {' mine.pov && grep -q -F 'T_Brushed_Steel' mine.pov ||
  { cat stdout.txt; fail "no scene written from the example template"; }
echo "PASS: the release zip holds a stripped, versioned swatcher.exe with its files"
exit 0
