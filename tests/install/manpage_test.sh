#!/usr/bin/env bash
# Checks the manual page the build made against the built program: every command and option
# that `quillmaze --help` names, and every exit status it gives, is in the rendered page; the
# page has its sections and the program's environment; groff reads it without a warning.
#
#   manpage_test.sh <build folder>
set -euo pipefail
build=$1
page=$build/dist/quillmaze.1.gz
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

help=$("$build/src/quillmaze" --help)
text=$(MANWIDTH=80 man -l "$page" | col -b)
# Only what the page says, not the roff source: words split across lines or hidden in requests
# would not count.
has_word() { grep -qE -- "(^|[^A-Za-z0-9_-])$1([^A-Za-z0-9_-]|\$)" <<<"$2"; }

# The commands: the word after "quillmaze" on each usage line, when it is not an option.
commands=$(sed -nE 's/^(usage:)? *quillmaze ([a-z][a-z-]*).*/\2/p' <<<"$help" | sort -u)
# The options: every word of the usage starting with a dash, and a bare "--".
options=$(grep -oE -- '(^|[][ |(])--?[a-z][a-z-]*' <<<"$help" | sed -E 's/^[][ |(]//' | sort -u)
[ -n "$commands" ] || fail "found no command in --help"
[ -n "$options" ] || fail "found no option in --help"
for word in $commands $options; do
  has_word "$word" "$text" || fail "the manual page does not mention '$word' of --help"
done
if grep -qF -- '[--]' <<<"$help"; then
  grep -qE -- '(^| )--( |$)' <<<"$text" || fail "the manual page does not explain a bare --"
fi

section() { awk -v name="$1" '/^[A-Z]/ { on = ($0 == name) } on' <<<"$text"; }
for name in NAME SYNOPSIS DESCRIPTION COMMANDS OPTIONS "EXIT STATUS" ENVIRONMENT FILES EXAMPLES; do
  [ -n "$(section "$name")" ] || fail "the manual page has no $name section"
done
# Every status that --help gives, as an entry of EXIT STATUS.
statuses=$(grep -oE '[0-9]+ [a-z]' <<<"$(grep -i 'exit status' <<<"$help")" | cut -d' ' -f1)
[ -n "$statuses" ] || fail "found no exit status in --help"
for s in $statuses; do
  section "EXIT STATUS" | grep -qE "^ +$s\$|^ +$s  " || fail "EXIT STATUS lacks $s"
done
for var in QUILLMAZE_HOME QUILLMAZE_ZOOM; do
  section ENVIRONMENT | grep -q "$var" || fail "ENVIRONMENT lacks $var"
done
for f in '~/Quillmaze/Puzzles' /usr/share/quillmaze/Puzzles; do
  section FILES | grep -qF "$f" || fail "FILES lacks $f"
done
section EXAMPLES | grep -q -- '--seed' || fail "EXAMPLES shows no seeded print"

# As lintian reads it.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff warns: $warnings"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "manual page checked"
