#!/usr/bin/env bash
# Installs swatcher into a scratch prefix and runs the installed program.
#
#   install_check.sh <cmake> <build-dir> <source-dir>
#
# Checks the list of installed files (program, manual page, configuration
# file with the font link it names, completions, documentation and every
# file of examples/), that the installed program shows its usage screen
# (exit status 2, nothing to do), scans a small library (exit status 0), reads the
# configuration file beside itself, also when it is started through a
# symbolic link, and otherwise the user's, then the installation's.
set -u

fail() { echo "FAIL: $*"; exit 1; }

if [ $# -ne 3 ]; then
  echo "usage: $0 <cmake> <build-dir> <source-dir>" >&2
  exit 2
fi
cmake=$1 build=$2 source=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
work=$(cd "$work" && pwd -P)
# A user without configuration files of their own.
export HOME="$work/home"
unset XDG_CONFIG_HOME SWATCHER_CONFIG
mkdir "$HOME"
prefix="$work/prefix"
program="$prefix/bin/swatcher"

"$cmake" --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }

installed=$(cd "$prefix" && find . ! -type d | LC_ALL=C sort)
expected=$(
  {
    printf '%s\n' ./bin/swatcher ./etc/swatcher.ini ./share/man/man1/swatcher.1 \
      ./share/swatcher/COURBD.TTF \
      ./share/bash-completion/completions/swatcher ./share/zsh/site-functions/_swatcher \
      ./share/fish/vendor_completions.d/swatcher.fish \
      ./share/doc/swatcher/README.md ./share/doc/swatcher/CONTRIBUTING.md \
      ./share/doc/swatcher/LICENSE
    (cd "$source/examples" && find . ! -type d | sed 's|^\./|./share/doc/swatcher/examples/|')
  } | LC_ALL=C sort)
[ "$installed" = "$expected" ] ||
  fail "installed files are"$'\n'"$installed"$'\n'"expected"$'\n'"$expected"
[ -x "$program" ] || fail "$program is not executable"
cmp -s "$prefix/share/man/man1/swatcher.1" "$source/docs/swatcher.1" ||
  fail "the installed manual page differs from docs/swatcher.1"

# The configuration file points POV-Ray at the installed font link, which
# names Liberation Mono Bold.
grep -qxF "Library_Path=\"$prefix/share/swatcher\"" "$prefix/etc/swatcher.ini" ||
  fail "etc/swatcher.ini does not name $prefix/share/swatcher:"$'\n'"$(cat "$prefix/etc/swatcher.ini")"
link=$(readlink "$prefix/share/swatcher/COURBD.TTF")
[[ $link == /*/LiberationMono-Bold.ttf ]] || fail "COURBD.TTF links to '$link'"

# The usage screen, piped: no page prompt, exit status 2 (nothing to do).
"$program" < /dev/null > "$work/usage.out"
status=$?
[ "$status" = 2 ] || fail "usage screen: exit status $status, expected 2"
first=$(head -n 1 "$work/usage.out")
[ "$first" = "SWATCHER v1.36b" ] || fail "usage screen begins with '$first'"
lines=$(wc -l < "$work/usage.out")
[ "$lines" = 67 ] || fail "usage screen has $lines lines, expected 67"

# One scan of the fixture library; its listing names the files by their
# absolute paths, the subdirectory first.
run="$work/run"
cp -R "$source/tests/install/fixture" "$run"
(cd "$run" && exec "$program" 'lib/*.inc' -R < /dev/null > "$work/scan.out")
status=$?
[ "$status" = 0 ] || fail "scan: exit status $status, expected 0"
listing=$(head -n 6 "$work/scan.out")
expected="$run/lib/sub/stones.inc
  T_Slate
$run/lib/woods.inc
  T_Oak_Light
  T_Oak_Dark
"
[ "$listing"$'\n' = "$expected" ] ||
  fail "scan listed"$'\n'"$(cat "$work/scan.out")"$'\n'"expected"$'\n'"$expected"

# The configuration file beside the installed program sets the width, and
# its lines open every INI file written; a link to the program finds the
# same file.
printf 'WIDTH = 640\nOutput_File_Type=N\n' > "$prefix/bin/swatcher.ini"
mkdir "$work/links"
ln -s "$program" "$work/links/swatcher"
expected=';Values from swatcher.ini
WIDTH = 640
Output_File_Type=N
;Values defined with swatcher
Width=640
Height=480'
for started in "$program" "$work/links/swatcher"; do
  rm -f "$run"/scene.pov "$run"/scene.ini
  (cd "$run" && exec "$started" 'lib/*.inc' -R -Oscene < /dev/null > "$work/scene.out")
  status=$?
  [ "$status" = 0 ] || fail "$started -Oscene: exit status $status, expected 0"
  [ -f "$run/scene.pov" ] || fail "$started -Oscene wrote no scene.pov"
  head=$(head -n 6 "$run/scene.ini" 2>/dev/null)
  [ "$head" = "$expected" ] ||
    fail "$started -Oscene: scene.ini begins"$'\n'"$head"$'\n'"expected"$'\n'"$expected"
done

# Where there is none beside the program, the user's configuration file is
# read, then the installation's etc/swatcher.ini.
first_ini_line() {
  rm -f "$run"/scene.pov "$run"/scene.ini
  (cd "$run" && exec "$program" 'lib/*.inc' -R -Oscene < /dev/null > "$work/scene.out")
  sed -n 2p "$run/scene.ini"
}
rm "$prefix/bin/swatcher.ini"
mkdir -p "$prefix/etc" "$HOME/.config/swatcher" "$work/xdg/swatcher"
echo '; installed' > "$prefix/etc/swatcher.ini"
echo '; home' > "$HOME/.config/swatcher/swatcher.ini"
echo '; xdg' > "$work/xdg/swatcher/swatcher.ini"
got=$(XDG_CONFIG_HOME="$work/xdg" first_ini_line)
[ "$got" = '; xdg' ] || fail "with XDG_CONFIG_HOME the INI file copies '$got', expected '; xdg'"
# The file found is the one no output may replace.
refusal=$(cd "$run" && XDG_CONFIG_HOME="$work/xdg" exec "$program" 'lib/*.inc' -R \
            "-O$work/xdg/swatcher/swatcher" < /dev/null 2>&1)
[[ $refusal == *'is not allowed, because'* ]] ||
  fail "an output named after the user's configuration file was not refused:"$'\n'"$refusal"
[ ! -e "$work/xdg/swatcher/swatcher.pov" ] || fail "a refused output was written"
got=$(first_ini_line)
[ "$got" = '; home' ] || fail "without XDG_CONFIG_HOME the INI file copies '$got', expected '; home'"
rm "$HOME/.config/swatcher/swatcher.ini"
got=$(XDG_CONFIG_HOME="$work/xdg-empty" first_ini_line)
[ "$got" = '; installed' ] || fail "without a user's file the INI file copies '$got', expected '; installed'"

echo "ok: installed into $prefix, usage, scan and configuration file"
