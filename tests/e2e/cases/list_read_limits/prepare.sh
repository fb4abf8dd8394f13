# List files are read up to their 10000th empty line, in pieces of at most
# 254 characters. The files are large, so they are made here, beside the
# program, and stay out of the compared tree.
big="$BIN/big"
mkdir "$big"
empty() { head -c "$1" /dev/zero | tr '\0' '\n'; }
run() { printf "%$1s" '' | tr ' ' "$2"; }
{ empty 9999; printf '/s/a.inc, T_After_9999\n'; } > "$big/a_9999.lst"
{ empty 10000; printf '/s/b.inc, T_After_10000\n'; } > "$big/b_10000.lst"
# A line of exactly 254 characters leaves its line end as an empty line.
{ printf '/s/c.inc, '; run 244 C; printf '\n'; empty 9999; printf '/s/c.inc, T_Lost\n'; } > "$big/c_254.lst"
# The second piece of a long line repeats the first line; the third line
# repeats the first piece.
{ printf '/s/e.inc, T_Rest\n'
  printf '/s/d.inc, '; run 244 N; printf '/s/e.inc, T_Rest\n'
  printf '/s/d.inc, '; run 244 N; printf '\n'; } > "$big/d_long.lst"
