# A scene name with both kinds of quote, one with a backslash and one with a
# line feed: no INI value names them. A double quote alone is quoted with
# single quotes. The pairs go beside the program.
for name in 'both'"'"'"x.inc' 'back\slash.inc' $'new\nline.inc' 'dq"x.inc'; do
  printf '#declare T_%s = texture { pigment { rgb 1 } }\n' "$(printf '%s' "$name" | tr -c 'a-z' '_')" > "$BIN/$name"
done
