# Source lines longer than 253 characters are read in pieces of 253.
pad() { printf '%*s' "$1" ''; }
run() { printf "%$1s" '' | tr ' ' "$2"; }
{
  # 600 characters: three pieces of 253, 253 and 94, one declaration each.
  printf '#declare Piece_One = texture { }'; pad 221
  printf '#declare Piece_Two = texture { }'; pad 221
  printf '#declare Piece_Three = texture { }'; pad 60; printf '\n'
  # "#" is character 253, "declare" starts the next piece: not found.
  pad 252; printf '#declare Cut_After_Hash = texture { }\n'
  # "#" is character 254, the whole declaration is in the second piece.
  pad 253; printf '#declare Whole_After_Cut = texture { }\n'
  # Exactly 253 characters: read whole, with a name of 230 letters.
  printf '#declare '; run 230 L; printf ' = texture { }\n'
  # The cut falls inside the name: not found.
  printf '#declare '; run 250 N; printf ' = texture { }\n'
  printf '#declare Last = texture { }\n'
} > long.inc
