#!/usr/bin/env bash
# The package's life in a private dpkg root: install, a local edit of the
# configuration file, an upgrade to a rebuilt package, and a purge.
#
#   dpkg_root_check.sh <cpack> <build-dir>
#
# Checks that /etc/swatcher.ini is a conffile, that the edit survives the
# upgrade, and that nothing of the package (and no warning) is left after
# the purge. The rebuilt package is this build's package with a higher
# version. Runs as root, or under fakeroot; exit status 77 (a skip for
# CTest) when dpkg or both are missing.
set -u

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }

if [ $# -ne 2 ]; then
  echo "usage: $0 <cpack> <build-dir>" >&2
  exit 2
fi
cpack=$1 build=$2

command -v dpkg > /dev/null || skip "dpkg is not installed"
command -v dpkg-deb > /dev/null || skip "dpkg-deb is not installed"
as_root=()
if [ "$(id -u)" != 0 ]; then
  command -v fakeroot > /dev/null || skip "neither root nor fakeroot (Debian package fakeroot)"
  as_root=(fakeroot)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-dpkg.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
first=$(ls "$work"/out/*.deb)
version=$(dpkg-deb -f "$first" Version)

# The rebuilt package: the same files under the next version.
dpkg-deb -R "$first" "$work/next" || fail "dpkg-deb -R failed"
sed -i "s/^Version: .*/Version: $version+1/" "$work/next/DEBIAN/control"
"${as_root[@]}" dpkg-deb --root-owner-group -b "$work/next" "$work/next.deb" > /dev/null ||
  fail "dpkg-deb -b failed"

root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status" "$admin/available"
# The libraries and the recommended packages are not in the private root.
run_dpkg() {
  "${as_root[@]}" dpkg --root="$root" --admindir="$admin" --force-depends --force-not-root \
    --log=/dev/null "$@" > "$work/dpkg.out" 2>&1
  local status=$?
  cat "$work/dpkg.out" >> "$work/dpkg.log"
  return $status
}

run_dpkg -i "$first" || { cat "$work/dpkg.log"; fail "dpkg -i $first failed"; }
[ -f "$root/etc/swatcher.ini" ] || fail "no /etc/swatcher.ini after the install"
[ -x "$root/usr/bin/swatcher" ] || fail "no /usr/bin/swatcher after the install"
status_entry=$(dpkg --root="$root" --admindir="$admin" -s swatcher 2> /dev/null)
[[ $status_entry == *$'\nConffiles:\n /etc/swatcher.ini '* ]] ||
  fail "dpkg does not list /etc/swatcher.ini as a conffile:"$'\n'"$status_entry"

echo 'WIDTH = 640' >> "$root/etc/swatcher.ini"
run_dpkg -i "$work/next.deb" || { cat "$work/dpkg.log"; fail "the upgrade failed"; }
installed=$(dpkg --root="$root" --admindir="$admin" -s swatcher 2> /dev/null | sed -n 's/^Version: //p')
[ "$installed" = "$version+1" ] || fail "after the upgrade dpkg has version '$installed'"
tail -n 1 "$root/etc/swatcher.ini" | grep -qx 'WIDTH = 640' ||
  fail "the upgrade lost the local edit of /etc/swatcher.ini"

run_dpkg --purge swatcher || { cat "$work/dpkg.log"; fail "dpkg --purge failed"; }
grep -i 'warning' "$work/dpkg.out" && fail "dpkg warned during the purge"
left=$(cd "$root" && find . -mindepth 1 ! -path './var' ! -path './var/lib' ! -path './var/lib/dpkg' \
         ! -path './var/lib/dpkg/*' | LC_ALL=C sort)
[ -z "$left" ] || fail "the purge left"$'\n'"$left"
left=$(ls "$admin/info" | grep -v '^format$')
[ -z "$left" ] || fail "the purge left in dpkg's database: $left"

echo "ok: install, local edit kept on upgrade to $version+1, nothing left after purge"
