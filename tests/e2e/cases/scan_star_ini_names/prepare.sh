# Scene names that the INI file must quote: POV-Ray reads ";", "#", "'" and
# "," in a bare value as the end of the name.
for name in 'semi;colon.inc' 'it'"'"'s.inc' 'sp ace.inc' 'comma,x.inc' plain.inc; do
  printf '#declare T_%s = texture { pigment { rgb 1 } }\n' "$(printf '%s' "$name" | tr -c 'a-z' '_')" > "$BIN/$name"
done
