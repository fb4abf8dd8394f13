#!/usr/bin/env bash
# SIGTERM and SIGINT while files are being written: the old files stay as
# they were (or are completely replaced, when the signal came after the
# commit), and no temporary file is left behind.
#   interrupt.sh <program>
source "$(dirname "$0")/lib.sh" "$1"
# Job control: background jobs keep SIGINT instead of ignoring it.
set -m

awk 'BEGIN { for (i = 0; i < 600000; i++) printf "/lib/source%d.inc, T_Name_%d\n", i % 97, i }' > names.lst
printf 'old scene\n' > "$WORK/old.pov"
printf 'old settings\n' > "$WORK/old.ini"
reset_old() { cp "$WORK/old.pov" out.pov; cp "$WORK/old.ini" out.ini; }

# The complete files of an uninterrupted run, for comparison.
mkdir "$WORK/full" && cp names.lst "$WORK/full/"
(cd "$WORK/full" && "$BIN/swatcher" @names -Oout > /dev/null < /dev/null)
[ -s "$WORK/full/out.pov" ] || { echo "FAIL: the uninterrupted run wrote no scene"; exit 1; }

# waits until file $1 holds text $2 (at most 120 s: sanitizer builds on a
# busy machine take long for the 600,000 names)
wait_for_text() {
  for _ in $(seq 1200); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# 1. A signal while the program waits at the render settings prompt: the
# new scene file exists only as a temporary file then.
for signal in TERM INT; do
  reset_old
  rm -f fifo && mkfifo fifo
  "$BIN/swatcher" @names -Oout < fifo > console.txt &
  pid=$!
  exec 3> fifo  # keeps the answers open
  printf 'y\n' >&3
  if ! wait_for_text console.txt '>>> The inifile "out.ini" already exists.'; then
    fail "SIG$signal: the render settings prompt did not come"
  fi
  [ -n "$(find . -name '.out.pov.swatcher-*')" ] || fail "SIG$signal: no temporary scene file while asking"
  if grep -q '^SigIgn' /proc/$pid/status 2>/dev/null && [ "$signal" = INT ]; then
    ignored=$(awk '/^SigIgn/ {print $2}' /proc/$pid/status)
    (( (0x$ignored >> 1) & 1 )) && fail "SIGINT is ignored by the program under test"
  fi
  kill -s "$signal" "$pid"
  wait "$pid"
  status=$?
  exec 3>&-
  [ "$status" -gt 128 ] || fail "SIG$signal at the prompt: exit status $status, not ended by the signal"
  expect_same out.pov "$WORK/old.pov"
  expect_same out.ini "$WORK/old.ini"
  expect_no_temp "$RUN"
  pass "SIG$signal at the render settings prompt"
done
rm -f fifo console.txt

# 2. Signals at many moments of the run: whatever the moment, each file is
# either the old one or the complete new one, and nothing else is left.
printf 'y\ny\n' > answers
hits=0
for delay in 0.02 0.05 0.08 0.1 0.12 0.15 0.2 0.25 0.3 0.4 0.5 0.7; do
  for signal in TERM INT; do
    reset_old
    "$BIN/swatcher" @names -Oout < answers > console.txt &
    pid=$!
    sleep "$delay"
    kill -s "$signal" "$pid" 2>/dev/null
    wait "$pid"
    status=$?
    [ "$status" -gt 128 ] && hits=$((hits + 1))
    for f in out.pov out.ini; do
      ext=${f##*.}
      if ! cmp -s "$f" "$WORK/old.$ext" && ! cmp -s <(sed '2d' "$f") <(sed '2d' "$WORK/full/$f"); then
        fail "SIG$signal after ${delay}s: $f is neither the old nor the complete new file"
      fi
    done
    expect_no_temp "$RUN"
    expect_listing "$RUN" names.lst answers console.txt out.pov out.ini
  done
done
[ "$hits" -gt 0 ] || fail "no signal arrived while the program was running"
pass "signals at 24 moments ($hits during the run)"

# 3. Signals while "*" pairs are written, several at once on worker threads:
# every pair is there whole (as the uninterrupted run wrote it) or not at
# all, and nothing else is left.
mkdir stars
for i in $(seq 600); do
  printf '#declare T_Star_%d = texture { pigment { rgb 1 } }\n' "$i" > "stars/s$i.inc"
done
mkdir -p "$WORK/stars-full/out"
(cd "$WORK/stars-full" && "$BIN/swatcher" "$RUN/stars/*.inc" "-Oout/*" > /dev/null < /dev/null)
[ -s "$WORK/stars-full/out/s600.ini" ] || fail "the uninterrupted \"*\" run wrote no pairs"
hits=0
for delay in 0.01 0.02 0.04 0.06 0.1 0.15; do
  for signal in TERM INT; do
    rm -rf out && mkdir out
    "$BIN/swatcher" "$RUN/stars/*.inc" "-Oout/*" > /dev/null < /dev/null &
    pid=$!
    sleep "$delay"
    kill -s "$signal" "$pid" 2>/dev/null
    wait "$pid"
    [ $? -gt 128 ] && hits=$((hits + 1))
    for f in out/*; do
      [ -e "$f" ] || continue
      case $f in
        *.pov) [ -f "${f%.pov}.ini" ] || fail "SIG$signal after ${delay}s: $f without its render settings file" ;;
        *.ini) [ -f "${f%.ini}.pov" ] || fail "SIG$signal after ${delay}s: $f without its scene" ;;
        *) fail "SIG$signal after ${delay}s: $f left behind" ;;
      esac
      cmp -s <(sed '2d' "$f") <(sed '2d' "$WORK/stars-full/$f") ||
        fail "SIG$signal after ${delay}s: $f is not the complete file"
    done
    [ -z "$(ls -A out | grep '^\.')" ] || fail "SIG$signal after ${delay}s: hidden files left in out"
  done
done
[ "$hits" -gt 0 ] || fail "no signal arrived while the pairs were written"
pass "signals at 12 moments of a \"*\" run ($hits during the run)"
finish
