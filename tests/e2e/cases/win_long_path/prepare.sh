# A source whose path passes 260 characters, below a directory that is short.
deep=long
for i in 1 2 3 4 5 6 7 8 9 10 11; do deep="$deep/level$i-dddddddddddddddddddd"; done
mkdir -p "$deep"
printf '#declare T_Deep = texture { pigment { rgb 1 } }\r\n' > "$deep/長い名前.inc"
