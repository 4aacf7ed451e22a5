#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what lands there, file by file: the program,
# its data where the installed program looks, the desktop entry, the file type, the icons and the
# metainfo (both validated), and the installed program reading an installed example.
#
#   install_test.sh <build folder>
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

share=$prefix/share
for f in bin/quillmaze share/quillmaze/fallow.rcc share/applications/quillmaze.desktop \
         share/mime/packages/quillmaze.xml share/metainfo/org.quillmaze.Quillmaze.metainfo.xml \
         share/icons/hicolor/scalable/apps/quillmaze.svg \
         share/icons/hicolor/scalable/mimetypes/application-x-quillmaze.svg; do
  [ -s "$prefix/$f" ] || fail "missing or empty: $f"
done
[ -x "$prefix/bin/quillmaze" ] || fail "bin/quillmaze is not executable"

# Every example the build wrote, and nothing but puzzles.
expected=$(cd "$build/src/Puzzles" && ls -- *.qmz | sort)
installed=$(cd "$share/quillmaze/Puzzles" && ls | sort)
[ -n "$expected" ] || fail "the build has no example puzzles"
[ "$expected" = "$installed" ] || fail "installed examples differ: '$installed' against '$expected'"

# The PNG icons: a real PNG of the size its folder names, for the program and the file type.
for size in 16 22 24 32 48 128 256; do
  for icon in apps/quillmaze mimetypes/application-x-quillmaze; do
    png=$share/icons/hicolor/${size}x${size}/$icon.png
    if [ ! -f "$png" ]; then fail "missing icon $png"; continue; fi
    magic=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
    [ "$magic" = "89504e470d0a1a0a" ] || fail "$png is not a PNG"
    w=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
    h=$(od -An -tu1 -j20 -N4 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "$png is ${w}x${h}, not ${size}x${size}"
  done
done
for svg in apps/quillmaze mimetypes/application-x-quillmaze; do
  grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$share/icons/hicolor/scalable/$svg.svg" || fail "$svg.svg is no SVG"
done

desktop=$share/applications/quillmaze.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refused the desktop entry"
grep -qx 'Exec=quillmaze %f' "$desktop" || fail "the desktop entry does not run 'quillmaze %f'"
grep -qx 'MimeType=application/x-quillmaze;' "$desktop" || fail "the desktop entry does not name the file type"
grep -qx 'Icon=quillmaze' "$desktop" || fail "the desktop entry does not name the icon"

mime=$share/mime/packages/quillmaze.xml
grep -q '<mime-type type="application/x-quillmaze">' "$mime" || fail "no application/x-quillmaze type"
grep -q '<glob pattern="\*.qmz" case-sensitive="false"/>' "$mime" || fail "no case-insensitive *.qmz glob"
if command -v update-mime-database >/dev/null 2>&1; then
  update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database refused the file type"
  grep -q 'application/x-quillmaze:\*.qmz' "$share/mime/globs" || fail "the compiled globs lack *.qmz"
fi

appstreamcli validate --no-net "$share/metainfo/org.quillmaze.Quillmaze.metainfo.xml" >/dev/null ||
  fail "appstreamcli refused the metainfo"

# The installed program reads an installed example.
example=$share/quillmaze/Puzzles/$(echo "$installed" | head -n1)
if ! "$prefix/bin/quillmaze" info "$example" >"$prefix/info.json"; then
  fail "installed quillmaze info $example failed"
fi
grep -q '"messages"' "$prefix/info.json" || fail "the info report has no messages field"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "install tree checked"
