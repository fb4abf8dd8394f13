#!/usr/bin/env bash
# Loads the shell completions and asks them for completions, as the shells
# would on a Tab key.
#
#   completion_check.sh <source-dir>
#
# bash: the script registers itself for swatcher and completes options,
# every option of the usage screen in its dash form among them, and file
# names for patterns and after -O, -T and @. fish (when installed) is asked
# the same through "complete -C"; zsh (when installed) completes a few lines
# in tmux.
set -u

fail() { echo "FAIL: $*"; failed=1; }

if [ $# -ne 1 ]; then
  echo "usage: $0 <source-dir>" >&2
  exit 2
fi
completions=$(cd "$1" && pwd)/completions
failed=0

work=$(mktemp -d "${TMPDIR:-/tmp}/swatcher-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lib/sub"
touch "$work/lib/woods.inc" "$work/names.lst" "$work/tpl.pov"
cd "$work" || exit 1

# Each case: the words of the command line (the last is being completed)
# and the completions expected, "|"-separated. Directories may come with a
# slash or without (bash adds it on the screen, fish in the list).
cases=(
  'swatcher -C|-COLORS'
  'swatcher -R|-R'
  'swatcher --v|--version'
  'swatcher --g|--gallery'
  'swatcher --n|--no-clobber'
  'swatcher --kind=p|pigments'
  'swatcher -Kma|-KMATERIALS'
  'swatcher lib/|lib/sub|lib/woods.inc'
  'swatcher lib/w -Ot|-Otpl.pov'
  'swatcher -Tt|-Ttpl.pov'
  'swatcher @n|@names.lst'
  'swatcher -Oli|-Olib/'
)

bash_complete() {
  # bash cuts the line into words at blanks, "@" and "=".
  bash --norc --noprofile -c '
    source "$1"; shift
    complete -p swatcher > /dev/null || { echo "not registered"; exit 1; }
    COMP_LINE=$*
    COMP_POINT=${#COMP_LINE}
    words=${COMP_LINE//=/ = }
    read -r -a COMP_WORDS <<< "${words//@/ @ }"
    COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 ))
    _swatcher 2> /dev/null
    printf "%s\n" "${COMPREPLY[@]}"
  ' bash "$completions/swatcher.bash" "$@" | sorted_list
}

# The completions, one a line, as a sorted "|"-separated list, without
# trailing slashes and without the "--kind=" that fish repeats.
sorted_list() {
  sed -e 's|/$||' -e 's|^--kind=||' | LC_ALL=C sort | paste -sd '|'

}

for case in "${cases[@]}"; do
  line=${case%%|*} expected=${case#*|} expected=${expected//\/|/|} expected=${expected%/}
  # shellcheck disable=SC2086  # the line is split into words on purpose
  got=$(bash_complete $line)
  [ "$got" = "$expected" ] || fail "bash: '$line' completes to '$got', expected '$expected'"
done

# Every option of the usage screen's syntax lines, in its dash form.
offered=$(bash_complete swatcher -)"|"$(bash_complete swatcher +)
for option in -O -1 -2 -3 -4 -T -N -B1 -B2 -W -H +A -A -M -R -P -COLORS -? --help --version; do
  [[ "|$offered|" == *"|$option|"* ]] || fail "bash: '$option' is not offered ('$offered')"
done

if command -v fish > /dev/null 2>&1; then
  for case in "${cases[@]}"; do
    line=${case%%|*} expected=${case#*|} expected=${expected//\/|/|} expected=${expected%/}
    got=$(HOME=$work fish --no-config -c 'source $argv[1]; complete -C $argv[2]' \
            "$completions/swatcher.fish" "$line" | cut -f 1 | sorted_list)
    [ "$got" = "$expected" ] || fail "fish: '$line' completes to '$got', expected '$expected'"
  done
else
  echo "fish is not installed: its completion is not checked"
fi

# zsh completes only at a terminal: an interactive zsh in tmux gets each
# line and a Tab; the line it shows then must hold the completion.
if command -v zsh > /dev/null 2>&1; then
  zsh -n "$completions/_swatcher" || fail "zsh cannot parse _swatcher"
  if command -v tmux > /dev/null 2>&1; then
    server=swatcher-completion-$$
    tmux -L "$server" -f /dev/null new-session -d -s zsh -x 150 -y 20 \
      "env -i HOME=$work TERM=xterm PATH=/usr/bin:/bin zsh -f"
    sleep 0.5
    tmux -L "$server" send-keys -t zsh \
      "fpath=($completions \$fpath); autoload -U compinit; compinit -u; cd $work; PS1='> '" Enter
    for case in 'swatcher -C|-COLORS' 'swatcher @n|@names.lst' 'swatcher -Tt|-Ttpl.pov' \
                'swatcher --kind=m|--kind=materials'; do
      line=${case%%|*} expected="${line% *} ${case#*|}"
      tmux -L "$server" send-keys -t zsh -l "$line"
      tmux -L "$server" send-keys -t zsh Tab
      got=
      for _ in 1 2 3 4 5 6 7 8 9 10; do
        sleep 0.2
        got=$(tmux -L "$server" capture-pane -t zsh -p | grep '^> ' | tail -n 1)
        [[ $got == "> $expected"* ]] && break
      done
      [[ $got == "> $expected"* ]] || fail "zsh: '$line' shows '$got', expected '$expected'"
      tmux -L "$server" send-keys -t zsh C-u
    done
    tmux -L "$server" kill-server
  else
    echo "tmux is not installed: zsh's completion is only parsed"
  fi
else
  echo "zsh is not installed: its completion is not checked"
fi

[ "$failed" = 0 ] && echo "ok: the completions load and complete options and file names"
exit "$failed"
