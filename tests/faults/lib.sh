# Helpers of the fault tests. Each test script sources this file with the
# program's path as its first argument; it gets a fresh run directory $RUN
# (the current directory) and the program copied to $BIN/swatcher, so that
# a configuration file can lie beside it. Exit status: 0 pass, 1 fail,
# 77 skipped.
set -u
PROGRAM=$(realpath "$1")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-faults.XXXXXX")
RUN=$WORK/run
BIN=$WORK/bin
mkdir "$RUN" "$BIN"
cp "$PROGRAM" "$BIN/swatcher"
# Only the configuration file beside the copy counts, not the user's or the
# system's.
export SWATCHER_CONFIG=$BIN/swatcher.ini
cleanup() { chmod -R u+rwx "$WORK" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
cd "$RUN" || exit 1
FAILURES=0

fail() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
}

# Each part of a test starts with begin NAME and ends with pass, which
# reports the part as passed only when none of its checks failed.
PART_FAILURES=0
begin() { PART_FAILURES=$FAILURES; }
pass() {
  if [ "$FAILURES" -eq "$PART_FAILURES" ]; then echo "ok: $*"; else echo "FAILED: $*"; fi
  PART_FAILURES=$FAILURES
}

# Ends the script with the right status.
finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed"
    exit 1
  fi
  exit 0
}

# expect_file PATH EXPECTED-TEXT: the file holds exactly that text.
expect_file() {
  if [ ! -f "$1" ]; then
    fail "$1 is missing"
  elif ! cmp -s "$1" <(printf '%s' "$2"); then
    fail "$1 differs:"
    diff <(printf '%s' "$2") "$1" | head -20
  fi
}

# expect_same PATH COPY: the file is byte for byte the copy.
expect_same() {
  if ! cmp -s "$1" "$2"; then fail "$1 was changed"; fi
}

# expect_no_temp DIR: no temporary file of the program is left in DIR.
expect_no_temp() {
  local left
  left=$(find "$1" -name '.*.swatcher-*' 2>/dev/null)
  if [ -n "$left" ]; then fail "temporary files left behind: $left"; fi
}

# expect_listing DIR NAMES...: DIR holds exactly these entries.
expect_listing() {
  local dir=$1
  shift
  local actual expected
  actual=$(cd "$dir" && ls -A | sort)
  expected=$(printf '%s\n' "$@" | sort)
  if [ "$actual" != "$expected" ]; then
    fail "entries of $dir: expected [$(echo $expected)], found [$(echo $actual)]"
  fi
}

# expect_contains FILE TEXT / expect_lacks FILE TEXT
expect_contains() { grep -qF -- "$2" "$1" || fail "$1 lacks: $2"; }
expect_lacks() { if grep -qF -- "$2" "$1"; then fail "$1 holds: $2"; fi; }
