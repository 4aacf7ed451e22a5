#!/usr/bin/env bash
# Drives the bash completion as bash-completion runs it, line by line, in a folder of puzzles,
# word lists, pages, pictures and other files; and the fish completion the same way where fish
# is installed. The zsh completion is checked for syntax.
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

# line|what the completion offers, sorted, for the word at the end of the line.
cases=(
  "quillmaze |Animals.qmz FARM.QMZ grid info lessons new print render"
  "quillmaze ren|render"
  "quillmaze -|-- --help --version"
  "quillmaze --v|--version"
  "quillmaze -- |Animals.qmz FARM.QMZ lessons"
  "quillmaze info |Animals.qmz FARM.QMZ lessons"
  "quillmaze info Animals.qmz |"
  "quillmaze grid |Animals.qmz FARM.QMZ lessons"
  "quillmaze grid Animals.qmz |--seed"
  "quillmaze grid Animals.qmz --seed |"
  "quillmaze render Animals.qmz -|--key --seed -o"
  "quillmaze render Animals.qmz -o |lessons play.png"
  "quillmaze render Animals.qmz -o out.png --key |--seed"
  "quillmaze print A|Animals.qmz"
  "quillmaze print Animals.qmz |--layout --seed --solution -o"
  "quillmaze print Animals.qmz -o |lessons page.pdf"
  "quillmaze print Animals.qmz --solution -o page.pdf -|--layout --seed"
  "quillmaze new |lessons words.txt"
  "quillmaze new words.txt |--force -o"
  "quillmaze new words.txt -o |Animals.qmz FARM.QMZ lessons"
  "quillmaze new --force words.txt -o x.qmz |"
  "quillmaze lessons/ |"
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
    "quillmaze |Animals.qmz FARM.QMZ grid info lessons/ new print render"
    "quillmaze render Animals.qmz -|--key --seed -o"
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
  zsh -n "$source_dir/completion/_quillmaze" || fail "zsh refused _quillmaze"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "completion checked"
