# Sources whose names no #include line or list line can hold: a line feed,
# an escape sequence, a backslash before a double quote. They lie beside the
# program, so that the run directory holds only what the program wrote.
for name in ok.inc $'new\nline.inc' $'esc\e[31m.inc' 'q\".inc'; do
  printf '#declare T_%s = texture { pigment { rgb 1 } }\n' "$(printf '%s' "$name" | tr -c 'a-z' '_')" > "$BIN/$name"
done
