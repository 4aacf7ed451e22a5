#!/usr/bin/env bash
# Builds the .deb with CPack into a temporary folder and checks its control fields (the Qt
# libraries, the platform plugins and the fonts among the dependencies) and its contents.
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
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6multimedia6 qt6-qpa-plugins fonts-liberation2; do
  echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$p" || fail "Depends lacks $p: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = quillmaze ] || fail "the package is not named quillmaze"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/quillmaze ./usr/share/quillmaze/fallow.rcc ./usr/share/applications/quillmaze.desktop \
         ./usr/share/mime/packages/quillmaze.xml ./usr/share/metainfo/org.quillmaze.Quillmaze.metainfo.xml \
         ./usr/share/icons/hicolor/48x48/apps/quillmaze.png \
         ./usr/share/icons/hicolor/scalable/mimetypes/application-x-quillmaze.svg; do
  echo "$contents" | grep -qx "$f" || fail "the package lacks $f"
done
echo "$contents" | grep -q '^\./usr/share/quillmaze/Puzzles/.*\.qmz$' || fail "the package has no example puzzles"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "package checked"
