# bash completion for swatcher: the options, and file names for the source
# patterns and after -O, -T and @.

_swatcher_glued_files() {
  # File names after the option text |$1|, which stays part of the word.
  local prefix=$1 part=$2 name
  local IFS=$'\n'
  for name in $(compgen -f -- "$part"); do
    [[ -d $name ]] && name+=/
    COMPREPLY+=("$prefix$name")
  done
  compopt -o nospace 2> /dev/null
}

_swatcher() {
  # The word as readline replaces it: bash splits words at "@" and "=" too,
  # but readline keeps a leading "@" in the word and replaces only what
  # follows a "=". So the word is taken from the line itself.
  local line=${COMP_LINE:0:COMP_POINT}
  local cur=${line##*[[:space:]]}
  local kinds='textures colors pigments finishes normals materials'
  COMPREPLY=()

  if [[ $cur == --kind=* ]]; then
    COMPREPLY=($(compgen -W "$kinds" -- "${cur#--kind=}"))
    return
  fi

  case $cur in
    @*)
      _swatcher_glued_files @ "${cur:1}"
      ;;
    -[OoTt]*)
      _swatcher_glued_files "${cur:0:2}" "${cur:2}"
      ;;
    -[Kk]*)
      local kind=${cur:2}
      COMPREPLY=($(compgen -P "${cur:0:2}" -W "${kinds^^}" -- "${kind^^}"))
      ;;
    -* | +*)
      # Options that take a value glued to them get no blank after them.
      local glued='-O -T -K --kind= -N -W -H -M'
      local plain='-1 -2 -3 -4 -B1 -B2 -COLORS +A -A -R -P -G --gallery --yes --no-clobber -? --help --version'
      COMPREPLY=($(compgen -W "$glued $plain" -- "$cur"))
      if [[ ${#COMPREPLY[@]} == 1 && " $glued " == *" ${COMPREPLY[0]} "* ]]; then
        compopt -o nospace 2> /dev/null
      fi
      ;;
    *)
      # A source pattern or a file: directories and files.
      compopt -o filenames 2> /dev/null
      local IFS=$'\n'
      cur=${COMP_WORDS[COMP_CWORD]}
      # A pattern is often quoted: readline keeps the quote, compgen must not see it.
      cur=${cur#[\"\']}
      COMPREPLY=($(compgen -f -- "$cur"))
      ;;
  esac
}

complete -F _swatcher swatcher
