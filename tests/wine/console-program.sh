#!/usr/bin/env bash
# Runs swatcher.exe under Wine as a terminal test expects a program to run:
#
#   console-program.sh swatcher.exe [arguments...]
#
# In a terminal Wine gives the program a console of the terminal's size.
# Into a pipe or a file the program writes CR LF line ends; they arrive as
# LF, so that the output compares with the terminal's rows.
set -u -o pipefail
wine_run="$(dirname "$0")/wine-run.sh"
if [ -t 1 ]; then
  exec "$wine_run" "$@"
fi
"$wine_run" "$@" | sed 's/\r$//'
