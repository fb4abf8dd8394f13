#!/usr/bin/env bash
# Runs a Windows program under Wine, for CTest in the cross build:
#
#   wine-run.sh program.exe [arguments...]
#
# Wine keeps its state in WINEPREFIX, by default swatcher-wine in the
# system's temporary directory; tests/wine/wine-prefix.sh creates it. The
# settings keep Wine quiet and without a display, and keep its debugger
# from starting: with winedbg a crashing program may exit with status 0.
set -u

: "${WINEPREFIX:=${TMPDIR:-/tmp}/swatcher-wine}"
export WINEPREFIX
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
# Whatever Wine writes besides the prefix stays beside it.
export HOME="$WINEPREFIX/home"
export TMPDIR="$WINEPREFIX/tmp"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  bash "$(dirname "$0")/wine-prefix.sh" || exit 1
fi
exec wine "$@"
