# A source file is read up to its 10000th empty line. The files are large,
# so they are made here, beside the program, and stay out of the compared tree.
big="$BIN/big"
mkdir "$big"
empty() { head -c "$1" /dev/zero | tr '\0' '\n'; }
{ empty 9999; printf '#declare Found_After_9999 = texture { }\n'; } > "$big/a_9999.inc"
{ empty 10000; printf '#declare Lost_After_10000 = texture { }\n'; } > "$big/b_10000.inc"
# Empty lines count also when they are not in a row.
{ printf '#declare First_Seen = texture { }\n'; empty 5000
  printf '#declare Middle_Seen = texture { }\n'; empty 5000
  printf '#declare Lost_Spread = texture { }\n'; } > "$big/c_spread.inc"
# A line of exactly 253 characters leaves its line end as an empty line.
{ printf '//'; printf '%251s\n' ''; empty 9999
  printf '#declare Lost_After_253 = texture { }\n'; } > "$big/d_253.inc"
{ printf '//'; printf '%250s\n' ''; empty 9999
  printf '#declare Found_After_252 = texture { }\n'; } > "$big/e_252.inc"
# CR LF line ends: the lines are empty all the same.
{ head -c 10000 /dev/zero | sed 's/\x0/\r\n/g'; printf '#declare Lost_After_Crlf = texture { }\r\n'; } > "$big/f_crlf.inc"
