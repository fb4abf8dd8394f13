#!/usr/bin/env bash
# Holds the manual page to the program it documents.
#
#   man_options.sh <swatcher> <page>
#
# Checks that every word of the usage screen's syntax lines has an entry of
# its own in the page's OPTIONS section and that the section documents
# nothing else (besides -?, --help, --version and the options that the
# usage screen, which stays as it is, leaves out), and that the page names
# the version the program prints, in its title line and in the text.
set -u

fail() { echo "FAIL: $*"; exit 1; }

if [ $# -ne 2 ]; then
  echo "usage: $0 <swatcher> <page>" >&2
  exit 2
fi
program=$1 page=$2

usage=$("$program" /? < /dev/null)
# The syntax lines run from "Syntax: swatcher" to the next empty line.
syntax=$(printf '%s\n' "$usage" | sed -n '/^Syntax: swatcher /,/^$/p')
[ -n "$syntax" ] || fail "no syntax lines in the usage screen"
usage_words=$(
  {
    printf '%s\n' "$syntax" | sed -n 's/^Syntax: swatcher \([^ []*\).*/\1/p' | sed 's/(s)$//'
    printf '%s\n' "$syntax" | grep -o '\[[^]]*\]' | tr -d '[]' | sed 's/ | /\n/g'
  } | LC_ALL=C sort -u)

# An entry's tag is the line after .TP or .TQ. The macros are undone the
# way groff sets them: .B and .I join their arguments with blanks, the
# two-font macros (.BI, .BR, .IR, ...) join them directly; "\-" is "-".
# A tag may name several words, separated by ", ".
page_words=$(awk '
  /^\.SH / { in_options = ($2 == "OPTIONS"); next }
  !in_options { next }
  /^\.(TP|TQ)/ { tag_next = 1; next }
  tag_next {
    tag_next = 0
    line = $0
    macro = line; sub(/ .*/, "", macro)
    rest = line; sub(/^[^ ]* */, "", rest)
    text = ""; n = 0
    while (length(rest) > 0) {
      if (substr(rest, 1, 1) == "\"") {
        rest = substr(rest, 2); i = index(rest, "\"")
        arg = (i ? substr(rest, 1, i - 1) : rest); rest = (i ? substr(rest, i + 1) : "")
      } else {
        i = index(rest, " ")
        arg = (i ? substr(rest, 1, i - 1) : rest); rest = (i ? substr(rest, i) : "")
      }
      sub(/^ +/, "", rest)
      text = text ((n++ && (macro == ".B" || macro == ".I")) ? " " : "") arg
    }
    gsub(/\\-/, "-", text)
    gsub(/\\f[BIRP]/, "", text)
    count = split(text, words, /, /)
    for (k = 1; k <= count; k++) print words[k]
  }
' "$page" | LC_ALL=C sort)

# Options documented here and in the README only.
beyond_usage=(/Kkind --kind=kind /G --gallery --yes --no-clobber --)

duplicates=$(printf '%s\n' "$page_words" | uniq -d)
[ -z "$duplicates" ] || fail "OPTIONS documents more than once: $duplicates"
missing=$(LC_ALL=C comm -23 <(printf '%s\n' "$usage_words") <(printf '%s\n' "$page_words"))
[ -z "$missing" ] || fail "the usage screen has words that OPTIONS does not document:"$'\n'"$missing"
extra=$(LC_ALL=C comm -13 <(printf '%s\n' "$usage_words" -? --help --version "${beyond_usage[@]}" |
                             LC_ALL=C sort) \
                         <(printf '%s\n' "$page_words"))
[ -z "$extra" ] || fail "OPTIONS documents words the usage screen does not know:"$'\n'"$extra"

version_line=$("$program" --version < /dev/null)
version=${version_line#SWATCHER v}
[ "$version" != "$version_line" ] || fail "--version printed '$version_line'"
title=$(grep -m 1 '^\.TH ' "$page")
[[ $title == *"\"swatcher $version\""* ]] ||
  fail "the title line '$title' does not name swatcher $version"
grep -qF "$version_line" "$page" || fail "the page does not quote the version line '$version_line'"

echo "ok: $(printf '%s\n' "$usage_words" | wc -l) words of the usage screen documented, version $version"
