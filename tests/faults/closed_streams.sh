#!/usr/bin/env bash
# Standard descriptors closed at start: files the program opens must not take
# their numbers, so no console text ends up in a written file and a closed
# input still declines a question.
#   closed_streams.sh <program>
source "$(dirname "$0")/lib.sh" "$1"

printf '#declare T_One = texture {}\n' > a.inc
mkdir open closed
(cd open && "$BIN/swatcher" ../a.inc -Oscene @scene < /dev/null > /dev/null 2>&1)

# An existing INI file makes the program ask (and flush the console) while
# the new scene file is open.
printf 'y\n' > yes.txt
for closed in '>&-' '2>&-' '<&- >&- 2>&-'; do
  begin
  rm -f closed/*
  input=../yes.txt
  case $closed in
    '<&-'*) input=/dev/null ;;
    *) printf 'old\n' > closed/scene.ini ;;
  esac
  (cd closed && eval '"$BIN/swatcher" ../a.inc -Oscene @scene < "$input"' "$closed")
  status=$?
  [ "$status" -eq 0 ] || fail "exit status $status with $closed"
  for file in scene.pov scene.ini scene.lst; do expect_same closed/$file open/$file; done
  expect_no_temp closed
  pass "files written as usual with $closed"
done

# A question on a closed input is declined; the old file stays.
begin
printf 'old\n' > closed/scene.lst
(cd closed && "$BIN/swatcher" ../a.inc @scene <&- > ../console.txt)
expect_file closed/scene.lst "old
"
expect_contains console.txt '>>> The list file "scene.lst" already exists.'
expect_no_temp closed
pass "question declined on a closed input"

finish
