#!/usr/bin/env bash
# Creates the Wine prefix that tests/wine/wine-run.sh uses (WINEPREFIX, by
# default swatcher-wine in the temporary directory) and starts a warm Wine
# server for the test run:
#
#   wine-prefix.sh          create the prefix when missing, start the server
#   wine-prefix.sh stop     stop the server (at the end of a test run)
#
# A persistent server saves about 1.5 s per test; it must be warmed up with
# all standard streams on /dev/null, or Wine's services keep a test's output
# pipe open and a test may hang. Several callers at once wait for each other.
#
# The prefix keeps Wine's default of showing Unix dot-files as hidden: git
# cannot keep a hidden attribute, so the dot-files of the end-to-end fixtures
# stand for hidden files on both systems.
set -eu

: "${WINEPREFIX:=${TMPDIR:-/tmp}/swatcher-wine}"
export WINEPREFIX
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
mkdir -p "$WINEPREFIX"
export HOME="$WINEPREFIX/home"
export TMPDIR="$WINEPREFIX/tmp"
mkdir -p "$HOME" "$TMPDIR"

if [ "${1:-}" = stop ]; then
  wineserver -k 2>/dev/null || true
  exit 0
fi

exec 9>"$WINEPREFIX.lock"
flock 9
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot --init </dev/null >/dev/null 2>&1
  wineserver -w
fi
# The server outlives this script: it must not inherit the lock.
wineserver -p </dev/null >/dev/null 2>&1 9>&- || true  # already running
wine wineboot </dev/null >/dev/null 2>&1 9>&-
