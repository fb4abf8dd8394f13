#!/usr/bin/env bash
# Builds the Debian package with CPack in a scratch directory and checks
# what it holds.
#
#   package_check.sh <cpack> <build-dir> <source-dir>
#
# Checks the file list with its modes and owners (examples/ whole), the
# control fields, the conffile, and that the packaged files are the ones of
# this build: the program prints the package's version, the page
# decompresses to docs/swatcher.1, the changelog names the package's
# version, the copyright file is machine-readable and says MIT (Expat), the
# configuration file names the package's font link and that link names
# Liberation Mono Bold.
# Exit status 77 (a skip for CTest) when dpkg-deb is not installed.
set -u

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

if [ $# -ne 3 ]; then
  echo "usage: $0 <cpack> <build-dir> <source-dir>" >&2
  exit 2
fi
cpack=$1 build=$2 source=$3

command -v dpkg-deb > /dev/null || skip "dpkg-deb is not installed (Debian package dpkg)"
command -v gzip > /dev/null || skip "gzip is not installed"

work=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-package.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
debs=("$work"/out/*.deb)
if [ ${#debs[@]} != 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "cpack made ${#debs[@]} packages: ${debs[*]}"
fi
deb=${debs[0]}

# Modes, owners and paths, nothing more and nothing less.
contents=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }' | LC_ALL=C sort -k 3)
doc=./usr/share/doc/swatcher
expected=$(
  {
    printf 'drwxr-xr-x root/root %s\n' ./etc/ ./usr/ ./usr/bin/ ./usr/share/ \
      ./usr/share/bash-completion/ ./usr/share/bash-completion/completions/ \
      ./usr/share/doc/ $doc/ ./usr/share/fish/ ./usr/share/fish/vendor_completions.d/ \
      ./usr/share/man/ ./usr/share/man/man1/ ./usr/share/swatcher/ \
      ./usr/share/zsh/ ./usr/share/zsh/vendor-completions/
    printf -- '-rw-r--r-- root/root %s\n' ./etc/swatcher.ini \
      ./usr/share/bash-completion/completions/swatcher $doc/CONTRIBUTING.md $doc/README.md \
      $doc/changelog.gz $doc/copyright ./usr/share/fish/vendor_completions.d/swatcher.fish \
      ./usr/share/man/man1/swatcher.1.gz ./usr/share/zsh/vendor-completions/_swatcher
    echo '-rwxr-xr-x root/root ./usr/bin/swatcher'
    echo 'lrwxrwxrwx root/root ./usr/share/swatcher/COURBD.TTF'
    (cd "$source/examples" && find . -type d | sed "s|^\.|drwxr-xr-x root/root $doc/examples|; s|\$|/|")
    (cd "$source/examples" && find . ! -type d | sed "s|^\.|-rw-r--r-- root/root $doc/examples|")
  } | LC_ALL=C sort -k 3)
[ "$contents" = "$expected" ] ||
  fail "package contents"$'\n'"$contents"$'\n'"expected"$'\n'"$expected"

failed=0
check_field() {
  local got
  got=$(dpkg-deb -f "$deb" "$1")
  if [ "$got" != "$2" ]; then
    echo "FAIL: control field $1 is '$got', expected '$2'"
    failed=1
  fi
}
check_field Package swatcher
check_field Architecture "$(dpkg --print-architecture)"
check_field Section graphics
check_field Priority optional
check_field Recommends 'povray, povray-includes, fonts-liberation'
conffiles=$(dpkg-deb -I "$deb" conffiles)
[ "$conffiles" = /etc/swatcher.ini ] ||
  { echo "FAIL: the conffiles are '$conffiles', expected /etc/swatcher.ini"; failed=1; }
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || { echo "FAIL: no Maintainer"; failed=1; }
description=$(dpkg-deb -f "$deb" Description)
[ "$(printf '%s\n' "$description" | wc -l)" -gt 1 ] ||
  { echo "FAIL: the description has no extended part: '$description'"; failed=1; }
[ "$failed" = 0 ] || exit 1

# The packaged files belong to this build.
version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x failed"
# Each shared library the program needs is named among the dependencies; a
# program linked wholly statically needs none.
if command -v objdump > /dev/null; then
  needed=$(objdump -p "$work/root/usr/bin/swatcher" | awk '$1 == "NEEDED" { print $2 }')
  for pair in libc.so:libc6 libstdc++:libstdc++6; do
    if printf '%s\n' "$needed" | grep -q "^${pair%%:*}"; then
      [[ ", $depends," == *", ${pair#*:} "* ]] || fail "Depends '$depends' lacks ${pair#*:}"
    fi
  done
fi
printed=$("$work/root/usr/bin/swatcher" --version < /dev/null)
[ "$printed" = "SWATCHER v$version" ] ||
  fail "the packaged program prints '$printed' but the package version is '$version'"
gzip -dc "$work/root/usr/share/man/man1/swatcher.1.gz" | cmp -s - "$source/docs/swatcher.1" ||
  fail "the packaged manual page is not docs/swatcher.1"
entry=$(gzip -dc "$work/root/usr/share/doc/swatcher/changelog.gz" | head -n 1)
[ "$entry" = "swatcher ($version) unstable; urgency=medium" ] ||
  fail "the changelog begins '$entry', expected version $version"

copyright="$work/root/usr/share/doc/swatcher/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable: $(head -n 1 "$copyright")"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no Expat (MIT) licence"
grep -qx 'Copyright: 2026 The SWATCHER contributors' "$copyright" ||
  fail "the copyright file lacks the copyright line"
grep -qxF 'Library_Path="/usr/share/swatcher"' "$work/root/etc/swatcher.ini" ||
  fail "/etc/swatcher.ini does not name /usr/share/swatcher"
link=$(readlink "$work/root/usr/share/swatcher/COURBD.TTF")
[ "$link" = ../fonts/truetype/liberation/LiberationMono-Bold.ttf ] ||
  fail "COURBD.TTF links to '$link'"

echo "ok: $(basename "$deb")"
