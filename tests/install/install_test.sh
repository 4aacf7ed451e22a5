#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what lands there, file by file: the program,
# its data where the installed program looks, the desktop entry, the file type (by name and by
# content), the icons, the metainfo (validated, its releases those of the changelog, its
# screenshots made by the build), the manual page and the completions where man and the shells
# look, and the installed program reading an installed example; then that the uninstall target
# removes all of it.
#
#   install_test.sh <build folder> <source folder>
set -euo pipefail
build=$1
source_dir=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

share=$prefix/share
for f in bin/quillmaze share/quillmaze/fallow.rcc share/applications/quillmaze.desktop \
         share/mime/packages/quillmaze.xml share/metainfo/org.quillmaze.Quillmaze.metainfo.xml \
         share/icons/hicolor/scalable/apps/quillmaze.svg \
         share/icons/hicolor/scalable/mimetypes/application-x-quillmaze.svg \
         share/man/man1/quillmaze.1.gz share/doc/quillmaze/copyright share/doc/quillmaze/changelog.gz \
         share/bash-completion/completions/quillmaze share/fish/vendor_completions.d/quillmaze.fish \
         share/zsh/site-functions/_quillmaze; do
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
grep -q '<match type="little32" offset="0" value="80">' "$mime" || fail "no magic for the chunk directory"
update-mime-database "$share/mime" >/dev/null 2>&1 || fail "update-mime-database refused the file type"
grep -q 'application/x-quillmaze:\*.qmz' "$share/mime/globs" || fail "the compiled globs lack *.qmz"

# A puzzle without its extension is known by its first directory entry (the word list at 80,
# 2,048 bytes long), and only by that.
example_file=$share/quillmaze/Puzzles/$(cd "$share/quillmaze/Puzzles" && ls | head -n1)
sniff=$prefix/sniff
mkdir "$sniff"
cp "$example_file" "$sniff/puzzle"
{ printf 'P\0\0\0\1\10\0\0'; tail -c +9 "$example_file"; } >"$sniff/other-length"
{ printf 'Q\0\0\0\0\10\0\0'; tail -c +9 "$example_file"; } >"$sniff/other-offset"
printf 'elephant\ngiraffe\n' >"$sniff/words"
# file|type: the desktop's view (xdg-mime), and GLib's where gio is installed.
for c in "puzzle|application/x-quillmaze" "other-length|application/octet-stream" \
         "other-offset|application/octet-stream" "words|text/plain"; do
  f=$sniff/${c%%|*}
  want=${c#*|}
  got=$(env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION XDG_DATA_HOME="$prefix/nowhere" \
        XDG_DATA_DIRS="$share:/usr/share" xdg-mime query filetype "$f")
  [ "$got" = "$want" ] || fail "xdg-mime takes ${c%%|*} for '$got', not $want"
  if command -v gio >/dev/null 2>&1; then
    got=$(XDG_DATA_HOME="$prefix/nowhere" XDG_DATA_DIRS="$share:/usr/share" \
          gio info -a standard::content-type "$f" | sed -n 's/^ *standard::content-type: //p')
    [ "$got" = "$want" ] || fail "gio takes ${c%%|*} for '$got', not $want"
  fi
done

metainfo=$share/metainfo/org.quillmaze.Quillmaze.metainfo.xml
# Strict and pedantic; the only note allowed is the upper-case letter of the component's ID,
# which is the reverse-DNS name it has had since its first release (and a software centre keys
# ratings and installs on it): changing it would make it another program.
report=$(appstreamcli validate --strict --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli refused the metainfo: $report"
notes=$(grep -E '^[EWIP]: ' <<<"$report" | grep -v ' cid-contains-uppercase-letter ' || true)
[ -z "$notes" ] || fail "appstreamcli notes on the metainfo: $notes"
grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "the metainfo's licence is not MIT"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$metainfo" || fail "the metainfo's own licence is not CC0-1.0"
# The releases: those of the changelog, newest first, as dpkg's own parser reads it.
want=$(dpkg-parsechangelog -l "$source_dir/dist/changelog" --all --format rfc822 |
  awk '/^Version: / { v = $2 } /^Date: / { sub(/^Date: /, ""); print v "|" $0 }')
got=$(grep -oE '<release version="[^"]+" date="[^"]+"' "$metainfo" | sed -E 's/.*version="([^"]+)" date="([^"]+)"/\1|\2/')
[ -n "$want" ] || fail "dpkg-parsechangelog read no entry"
want_days=$(while IFS='|' read -r v d; do echo "$v|$(date -u -d "$d" +%F)"; done <<<"$want")
[ "$got" = "$want_days" ] || fail "the metainfo's releases '$got' are not the changelog's '$want_days'"
# Every screenshot is a picture the build made, of the size the metainfo says where it says one.
shots=$(grep -oE '<image [^>]*>[^<]+</image>' "$metainfo" || true)
[ "$(wc -l <<<"$shots")" -ge 2 ] || fail "the metainfo has fewer than two screenshots"
while IFS= read -r image; do
  name=$(sed -E 's#.*/([^/<]+)</image>#\1#' <<<"$image")
  png=$build/dist/screenshots/$name
  [ "$(od -An -tx1 -N8 "$png" 2>/dev/null | tr -d ' \n')" = "89504e470d0a1a0a" ] || { fail "screenshot $name was not made"; continue; }
  w=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  h=$(od -An -tu1 -j20 -N4 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4}')
  [ "$w" -ge 400 ] && [ "$h" -ge 400 ] || fail "screenshot $name is only ${w}x$h"
  if grep -q 'width=' <<<"$image"; then
    grep -q "width=\"$w\" height=\"$h\"" <<<"$image" || fail "screenshot $name is ${w}x$h, not as the metainfo says"
  fi
done <<<"$shots"

# The manual page where man looks, the completions where the shells look.
[ "$(MANPATH="$share/man" man -w quillmaze)" = "$share/man/man1/quillmaze.1.gz" ] || fail "man does not find quillmaze(1)"
zcat "$share/doc/quillmaze/changelog.gz" | cmp -s - "$source_dir/dist/changelog" || fail "the installed changelog is not dist/changelog"
loaded=$(XDG_DATA_DIRS="$share" bash --norc --noprofile -c \
  '. /usr/share/bash-completion/bash_completion; __load_completion quillmaze; complete -p quillmaze' 2>&1)
[ "$loaded" = "complete -F _quillmaze quillmaze" ] || fail "bash-completion does not load the completion: $loaded"
# fish loads a command's completion only for a command it finds.
if command -v fish >/dev/null 2>&1; then
  got=$(HOME="$prefix" XDG_CONFIG_HOME="$prefix/nowhere" XDG_DATA_DIRS="$share" PATH="$prefix/bin:$PATH" fish -c 'complete -C"quillmaze ren"' | cut -f1)
  [ "$got" = render ] || fail "fish does not find the completion: '$got'"
fi

# The installed program reads an installed example.
example=$share/quillmaze/Puzzles/$(echo "$installed" | head -n1)
if ! "$prefix/bin/quillmaze" info "$example" >"$prefix/info.json"; then
  fail "installed quillmaze info $example failed"
fi
grep -q '"messages"' "$prefix/info.json" || fail "the info report has no messages field"

# The uninstall target removes every file installed and the program's own folders, and only
# what was installed: a file put there since stays.
manifest=$(cat "$build/install_manifest.txt")
touch "$share/applications/mine.desktop"
cmake --build "$build" --target uninstall >/dev/null || fail "the uninstall target failed"
while IFS= read -r f; do
  [ ! -e "$f" ] && [ ! -L "$f" ] || fail "uninstall left $f"
done <<<"$manifest"
for d in share/quillmaze share/doc/quillmaze; do
  [ ! -e "$prefix/$d" ] || fail "uninstall left the folder $d"
done
[ -f "$share/applications/mine.desktop" ] || fail "uninstall removed a file it had not installed"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "install tree checked"
