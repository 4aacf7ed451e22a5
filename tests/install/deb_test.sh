#!/usr/bin/env bash
# Builds the .deb with CPack into a temporary folder and checks its control fields (the Qt
# libraries, the platform plugins and the fonts among the dependencies), its contents, the
# stripped program with its debug symbols in the -dbgsym package, and lintian's verdict on both:
# no error and no warning that is not overridden.
#
#   deb_test.sh <build folder>
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/quillmaze_*.deb)
ddeb=$(ls "$out"/quillmaze-dbgsym_*.ddeb)
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6multimedia6 qt6-qpa-plugins fonts-liberation2; do
  echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$p" || fail "Depends lacks $p: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = quillmaze ] || fail "the package is not named quillmaze"
[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "the package is not in the education section"
[ "$(dpkg-deb -f "$ddeb" Package)" = quillmaze-dbgsym ] || fail "the debug package is not named quillmaze-dbgsym"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/quillmaze ./usr/share/quillmaze/fallow.rcc ./usr/share/applications/quillmaze.desktop \
         ./usr/share/mime/packages/quillmaze.xml ./usr/share/metainfo/org.quillmaze.Quillmaze.metainfo.xml \
         ./usr/share/icons/hicolor/48x48/apps/quillmaze.png \
         ./usr/share/icons/hicolor/scalable/mimetypes/application-x-quillmaze.svg \
         ./usr/share/man/man1/quillmaze.1.gz ./usr/share/doc/quillmaze/copyright ./usr/share/doc/quillmaze/changelog.gz \
         ./usr/share/bash-completion/completions/quillmaze ./usr/share/fish/vendor_completions.d/quillmaze.fish \
         ./usr/share/zsh/vendor-completions/_quillmaze; do
  echo "$contents" | grep -qx "$f" || fail "the package lacks $f"
done
echo "$contents" | grep -q '^\./usr/share/quillmaze/Puzzles/.*\.qmz$' || fail "the package has no example puzzles"

# The program without its symbols; they are in the debug package, under the program's build ID.
dpkg-deb -x "$deb" "$out/root"
dpkg-deb -x "$ddeb" "$out/dbgsym"
program=$out/root/usr/bin/quillmaze
sections=$(readelf -SW "$program")
for s in .symtab .debug_info; do
  ! grep -qF " $s " <<<"$sections" || fail "the packaged program still has $s"
done
id=$(readelf -n "$program" | sed -n 's/.*Build ID: //p')
[ -n "$id" ] || fail "the packaged program has no build ID"
debug=$out/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
# Read whole before it is searched: grep -q leaving a pipe early ends readelf with SIGPIPE, which
# pipefail would count as no symbols.
debug_sections=$([ -f "$debug" ] && readelf -SW "$debug" 2>/dev/null || true)
grep -qF ' .debug_info ' <<<"$debug_sections" || fail "quillmaze-dbgsym has no symbols for build ID $id"
[ "$(dpkg-deb -f "$ddeb" Build-Ids)" = "$id" ] || fail "quillmaze-dbgsym's Build-Ids is not $id"

# Errors and warnings both fail; a warning that must stay is overridden in the package, with
# its reason.
if ! verdict=$(lintian --fail-on error,warning --no-tag-display-limit "$deb" "$ddeb" 2>&1); then
  fail "lintian: $verdict"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "package checked"
