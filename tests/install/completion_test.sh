#!/usr/bin/env bash
# Drives the bash completion as bash-completion runs it, line by line, in a folder of puzzles,
# word lists, pages, pictures and other files; and the fish and zsh completions the same way
# where those shells are installed.
#
#   completion_test.sh <source folder>
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cd "$work"
export LC_ALL=C
touch Animals.qmz FARM.QMZ words.txt notes.md page.pdf play.png
mkdir lessons
touch "lessons/Under the Sea.qmz"

# line|what the completion offers, sorted, for the word at the end of the line.
cases=(
  "quillmaze |Animals.qmz FARM.QMZ grid help info lessons new print render"
  "quillmaze ren|render"
  "quillmaze -|-- --help --version"
  "quillmaze --v|--version"
  "quillmaze -- |Animals.qmz FARM.QMZ lessons"
  "quillmaze info |Animals.qmz FARM.QMZ lessons"
  "quillmaze info Animals.qmz |"
  "quillmaze grid |Animals.qmz FARM.QMZ lessons"
  "quillmaze grid Animals.qmz |--seed"
  "quillmaze grid Animals.qmz --seed |"
  "quillmaze render Animals.qmz -|--key --seed --zoom -o"
  "quillmaze render Animals.qmz -o |lessons play.png"
  "quillmaze render Animals.qmz -o out.png --key |--seed --zoom"
  "quillmaze print A|Animals.qmz"
  "quillmaze print Animals.qmz |--copies --key --layout --paper --seed --solution --strict -o"
  "quillmaze print Animals.qmz -o |lessons page.pdf"
  "quillmaze print Animals.qmz --solution -o page.pdf -|--copies --key --layout --paper --seed --strict"
  "quillmaze print Animals.qmz --paper |a4 letter"
  "quillmaze help |grid info new print render"
  "quillmaze new |lessons words.txt"
  "quillmaze new words.txt |--directions --force --lower-case --size --strict --title -o"
  "quillmaze new words.txt --size |"
  "quillmaze new words.txt -o |Animals.qmz FARM.QMZ lessons"
  "quillmaze new --force words.txt -o x.qmz |--directions --lower-case --size --strict --title"
  "quillmaze lessons/ |"
  "quillmaze info lessons/U|lessons/Under the Sea.qmz"
)

lines=()
for c in "${cases[@]}"; do lines+=("${c%%|*}"); done
# One bash for every line: bash-completion's own loader, then the completion, then each line
# split as readline splits it.
results=$(bash --norc --noprofile -s -- "$source_dir/completion/quillmaze.bash" "${lines[@]}" <<'SCRIPT'
. /usr/share/bash-completion/bash_completion
. "$1"
shift
for line in "$@"; do
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *' ' ]] && COMP_WORDS+=('')
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _quillmaze quillmaze "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  # One line per case, ended with a | so that an empty answer is a line too.
  printf '%s|\n' "$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ *$//; s/^ *//')"
done
SCRIPT
)
i=0
while IFS= read -r got; do
  got=${got%|}
  c=${cases[i]}
  want=${c#*|}
  [ "$got" = "$want" ] || fail "bash: '${c%%|*}' offers '$got', not '$want'"
  i=$((i + 1))
done <<<"$results"
[ "$i" -eq "${#cases[@]}" ] || fail "bash answered $i of ${#cases[@]} lines"

if command -v fish >/dev/null 2>&1; then
  fish_cases=(
    "quillmaze |Animals.qmz FARM.QMZ grid help info lessons/ new print render"
    "quillmaze render Animals.qmz -|--key --seed --zoom -o"
    "quillmaze render Animals.qmz -o |lessons/ play.png"
    "quillmaze print Animals.qmz -o |lessons/ page.pdf"
    "quillmaze new |lessons/ words.txt"
    "quillmaze new words.txt -o |Animals.qmz FARM.QMZ lessons/"
  )
  for c in "${fish_cases[@]}"; do
    line=${c%%|*}
    want=${c#*|}
    got=$(fish --no-config -c "source '$source_dir/completion/quillmaze.fish'; complete -C'$line'" | cut -f1 | sort | tr '\n' ' ' | sed 's/ *$//')
    [ "$got" = "$want" ] || fail "fish: '$line' offers '$got', not '$want'"
  done
fi
if command -v zsh >/dev/null 2>&1; then
  zsh_cases=(
    "quillmaze |Animals.qmz FARM.QMZ grid help info lessons/ new print render"
    "quillmaze info |Animals.qmz FARM.QMZ lessons/"
    "quillmaze render Animals.qmz -|--key --seed --zoom -o"
    "quillmaze render Animals.qmz -o |lessons/ play.png"
    "quillmaze print Animals.qmz -|--copies --key --layout --paper --seed --solution --strict -o"
    "quillmaze print Animals.qmz -o |lessons/ page.pdf"
    "quillmaze new |lessons/ words.txt"
    "quillmaze new words.txt -o |Animals.qmz FARM.QMZ lessons/"
  )
  lines=()
  for c in "${zsh_cases[@]}"; do lines+=("${c%%|*}"); done
  # An interactive zsh on a pseudo-terminal: each line typed with a Tab, the listing read back
  # up to a mark printed after it, its candidates one line each (options and commands come with
  # a description after " -- "). Every case has more than one candidate, so zsh lists them.
  cat >"$work/drive.zsh" <<'DRIVE'
zmodload zsh/zpty
folder=$1; shift
# The same terminal wherever the test runs, wide enough for one listing row per candidate kind.
export TERM=xterm COLUMNS=200 LINES=50
zpty z zsh -f -i
zpty -w z "PS1='%% '; fpath=($folder \$fpath); autoload -U compinit; compinit -u -D; setopt autolist nolistambiguous nobeep; print READY-\$((40+2))"
zpty -r z junk '*READY-42*'
for line in "$@"; do
  zpty -w -n z "$line"$'\t'
  zpty -w z $'\C-e\C-u'"print DONE-\$((40+2))"
  zpty -r z out '*DONE-42*'
  out=$(print -r -- "$out" | sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g; s/.\x08//g' | tr -d '\r')
  listing=${out#*$'\n'*$'\n'}
  listing=${listing%%quillmaze*}
  words=()
  for l in ${(f)listing}; do
    if [[ $l == *' -- '* ]]; then words+=(${l%% *}); else words+=(${${=l}:#%}); fi
  done
  print -r -- "${(j: :)words}|"
done
zpty -d z
DRIVE
  results=$(timeout 60 zsh -f "$work/drive.zsh" "$source_dir/completion" "${lines[@]}") || fail "zsh did not answer every line"
  i=0
  while IFS= read -r got; do
    got=$(tr ' ' '\n' <<<"${got%|}" | sort | tr '\n' ' ' | sed 's/^ *//; s/ *$//')
    c=${zsh_cases[i]}
    [ "$got" = "${c#*|}" ] || fail "zsh: '${c%%|*}' offers '$got', not '${c#*|}'"
    i=$((i + 1))
  done <<<"$results"
  [ "$i" -eq "${#zsh_cases[@]}" ] || fail "zsh answered $i of ${#zsh_cases[@]} lines"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "completion checked"
