#!/usr/bin/env bash
# The installed desktop files: `cmake --install` into a scratch tree, then the desktop entry,
# the AppStream metainfo, the MIME package, the thumbnailer and the icons are checked as a
# desktop would read them. The validators' warnings count as failures, and so does a menu entry without a main
# category.
#
#   bash desktop_files_test.sh GLINTRA_BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
BUILD=$3

. "$(dirname "$0")/shell_support.sh"
for tool in desktop-file-validate appstreamcli xmllint dpkg-parsechangelog; do
    command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/install-deps.sh)"
done

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
ROOT=$TMP/root
DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >"$TMP/install.log" ||
    { cat "$TMP/install.log"; fail "cmake --install failed"; }
SHARE=$ROOT/usr/share
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[ -n "$VERSION" ] || fail "no project version in $BUILD/CMakeCache.txt"
# The Debian package's version is the project's.
debian_version=$(cd "$2" && dpkg-parsechangelog -S Version)
[ "$debian_version" = "$VERSION" ] || fail "debian/changelog is at $debian_version, the project at $VERSION"

# --- Everything a desktop looks for is there.
expected=(
    usr/bin/glintra
    usr/bin/glintra-render
    usr/share/applications/glintra.desktop
    usr/share/thumbnailers/glintra.thumbnailer
    usr/share/mime/packages/glintra.xml
    usr/share/icons/hicolor/scalable/apps/glintra.svg
    usr/share/glintra/glintra-sample.nfo
    usr/share/doc/glintra/copyright
    usr/share/man/man1/glintra.1
    usr/share/man/man1/glintra-render.1
)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/glintra.png")
done
for f in "${expected[@]}"; do
    [ -s "$ROOT/$f" ] || fail "not installed: /$f"
done
metainfos=("$SHARE"/metainfo/*.metainfo.xml)
[ ${#metainfos[@]} -eq 1 ] && [ -s "${metainfos[0]}" ] || fail "expected one metainfo file, got: ${metainfos[*]}"
METAINFO=${metainfos[0]}
echo "installed: ${#expected[@]} files and $(basename "$METAINFO")"

# --- Each PNG is the size its folder names, with transparency, and not blank.
for size in 16 32 48 64 128 256; do
    png=$SHARE/icons/hicolor/${size}x${size}/apps/glintra.png
    geometry=$(identify -format '%w %h %A' "$png")
    [ "$geometry" = "$size $size Blend" ] || [ "$geometry" = "$size $size True" ] ||
        fail "$png is \"$geometry\", expected ${size}x${size} with alpha"
    colours=$(identify -format '%k' "$png")
    [ "$colours" -ge 4 ] || fail "$png has only $colours colours"
done
echo "icons: six PNG sizes"

# --- The desktop entry.
DESKTOP=$SHARE/applications/glintra.desktop
desktop-file-validate "$DESKTOP" >"$TMP/dfv.log" 2>&1 || { cat "$TMP/dfv.log"; fail "desktop-file-validate"; }
# Without a main category the entry lands in a catch-all menu section: only a hint, but wrong.
if grep -E ': (error|warning):|registered main category' "$TMP/dfv.log"; then
    fail "desktop-file-validate reports problems"
fi
key() { sed -n "s/^$1=//p" "$DESKTOP"; }
[ "$(key Exec)" = "glintra %f" ] || fail "Exec is \"$(key Exec)\""
[ "$(key Icon)" = glintra ] || fail "Icon is \"$(key Icon)\""
[ "$(key Terminal)" = false ] || fail "Terminal is \"$(key Terminal)\""
[ -n "$(key 'Name\[ru\]')" ] && [ -n "$(key 'Comment\[ru\]')" ] || fail "no Russian Name or Comment"
[ -n "$(key Name)" ] && [ -n "$(key Comment)" ] || fail "no untranslated Name or Comment"
desktop_types=$(key MimeType | tr ';' '\n' | sed '/^$/d' | sort)
[ "$desktop_types" = "$(printf 'image/x-xbin\ntext/x-ansi\ntext/x-diz\ntext/x-nfo')" ] || fail "MimeType is \"$(key MimeType)\""
echo "desktop entry: valid, Exec=glintra %f, MimeType text/x-nfo, text/x-diz, text/x-ansi and image/x-xbin"

# --- The thumbnailer: the one group the thumbnail factories read, the renderer in the author's
# layout (a file manager's sandbox cannot read the settings file anyway) at the size they
# ask for, the types the desktop entry opens.
THUMBNAILER=$SHARE/thumbnailers/glintra.thumbnailer
[ "$(grep -c '^\[' "$THUMBNAILER")" = 1 ] && [ "$(head -1 "$THUMBNAILER")" = "[Thumbnailer Entry]" ] ||
    fail "glintra.thumbnailer is not one [Thumbnailer Entry] group"
tkey() { sed -n "s/^$1=//p" "$THUMBNAILER"; }
[ "$(tkey TryExec)" = glintra-render ] || fail "TryExec is \"$(tkey TryExec)\""
[ "$(tkey Exec)" = "glintra-render --centre whole --size %s %i %o" ] || fail "Exec is \"$(tkey Exec)\""
[ "$(tkey MimeType | tr ';' '\n' | sed '/^$/d' | sort)" = "$desktop_types" ] ||
    fail "the thumbnailer's MimeType \"$(tkey MimeType)\" is not the desktop entry's"
echo "thumbnailer: glintra-render --centre whole --size %s %i %o for the desktop entry's types"
# Under another prefix the sandboxed factories could not run the renderer: no thumbnailer there.
DESTDIR=$TMP/local cmake --install "$BUILD" --prefix /usr/local >"$TMP/install-local.log" ||
    { cat "$TMP/install-local.log"; fail "cmake --install --prefix /usr/local failed"; }
[ -x "$TMP/local/usr/local/bin/glintra-render" ] || fail "no glintra-render under /usr/local"
[ ! -e "$TMP/local/usr/local/share/thumbnailers/glintra.thumbnailer" ] ||
    fail "the thumbnailer is installed under /usr/local, where GNOME's sandbox cannot run it"
grep -q "Not installing glintra.thumbnailer" "$TMP/install-local.log" || fail "the install step does not say why"
echo "thumbnailer: left out under /usr/local, and the install step says why"

# --- The AppStream metainfo: valid on its own and together with the tree it describes.
appstreamcli validate --no-net "$METAINFO" || fail "appstreamcli validate"
# Pedantic too: the only remarks left are about the id, a reverse domain name of the reserved
# glintra.invalid (chosen in cmake/Install.cmake, where the reason is given).
remarks=$(appstreamcli validate --pedantic --no-net "$METAINFO" 2>&1 | grep -E '^[EWIP]: ' || true)
others=$(grep -v -E ': cid-(maybe-not-rdns|contains-uppercase-letter) ' <<<"$remarks" || true)
[ -z "$others" ] || fail "appstreamcli validate --pedantic: $others"
[ "$(xmllint --xpath 'count(/component/screenshots/screenshot/image)' "$METAINFO")" -ge 2 ] ||
    fail "metainfo shows fewer than the README's two screenshots"
[ -n "$(xmllint --xpath 'string(/component/releases/release[1]/@date)' "$METAINFO")" ] ||
    fail "metainfo's release has no date"
appstreamcli validate-tree --no-net "$ROOT" || fail "appstreamcli validate-tree"
xpath() { xmllint --xpath "$1" "$METAINFO"; }
[ "$(xpath 'string(/component/releases/release[1]/@version)')" = "$VERSION" ] ||
    fail "metainfo release is not the project version $VERSION"
[ "$(xpath 'string(/component/launchable[@type="desktop-id"])')" = glintra.desktop ] ||
    fail "metainfo does not launch glintra.desktop"
[ "$(xpath 'count(/component/content_rating[starts-with(@type,"oars-")])')" = 1 ] ||
    fail "metainfo has no OARS content rating"
meta_types=$(xmllint --xpath '/component/provides/mediatype/text()' "$METAINFO" | sort)
[ "$meta_types" = "$desktop_types" ] || fail "metainfo provides \"$meta_types\", desktop entry \"$desktop_types\""
echo "metainfo: valid, version $VERSION, provides the desktop entry's types"

# --- The MIME package: well-formed, in shared-mime-info's namespace, and between it and the
# system database every type the desktop entry names has its glob.
MIME=$SHARE/mime/packages/glintra.xml
xmllint --noout "$MIME" || fail "$MIME is not well-formed"
ns='http://www.freedesktop.org/standards/shared-mime-info'
mime_q() { xmllint --xpath "$1" "$MIME"; }
[ "$(mime_q "namespace-uri(/*[local-name()='mime-info'])")" = "$ns" ] ||
    fail "glintra.xml is not in the shared-mime-info namespace"
[ "$(mime_q "string(//*[local-name()='mime-type'][@type='text/x-diz']/*[local-name()='glob']/@pattern)")" = '*.diz' ] ||
    fail "glintra.xml gives text/x-diz no *.diz glob"
for type in $desktop_types; do
    ext=${type#text/x-}
    ours=$(mime_q "count(//*[local-name()='mime-type'][@type='$type'])")
    if [ "$ours" = 0 ]; then
        grep -q "^[0-9]*:$type:\*\.$ext\$" /usr/share/mime/globs2 ||
            fail "$type is declared neither in glintra.xml nor by the system"
    fi
done
# Colour art: ANSI by its name, XBin by its signature; .bin is any binary and is never claimed.
[ "$(mime_q "string(//*[local-name()='mime-type'][@type='text/x-ansi']/*[local-name()='glob']/@pattern)")" = '*.ans' ] ||
    fail "glintra.xml gives text/x-ansi no *.ans glob"
[ "$(mime_q "string(//*[local-name()='mime-type'][@type='image/x-xbin']//*[local-name()='match']/@value)")" = 'XBIN\x1a' ] ||
    fail "glintra.xml gives image/x-xbin no signature"
[ "$(mime_q "count(//*[local-name()='glob'][translate(@pattern,'BIN','bin')='*.bin'])")" = 0 ] ||
    fail "glintra.xml claims *.bin"
echo "MIME package: text/x-diz with *.diz; text/x-nfo from the system or from us; text/x-ansi, image/x-xbin"

# --- The renderer's manual page names every encoding its --help offers.
encodings=$("$ROOT/usr/bin/glintra-render" --help | sed -n '/^  --encoding NAME/,/(default/p' | sed '1d;$d' |
    tr ',' '\n' | tr -d ' ' | sed '/^$/d')
[ "$(echo "$encodings" | wc -l)" -ge 2 ] || fail "no encodings in glintra-render --help"
for name in $encodings; do
    grep -qxE "\.BR? ${name//-/\\\\-}( [,.])?" "$SHARE/man/man1/glintra-render.1" ||
        fail "glintra-render.1 does not name the encoding $name"
done
echo "glintra-render.1: the $(echo "$encodings" | wc -l) encodings of --help"
echo PASS
