#!/usr/bin/env bash
# The Debian package end to end: dpkg-buildpackage builds it from a copy of the source tree,
# lintian and hardening-check pass it, apt-get installs it on this machine, its manual pages read,
# the installed /usr/bin/glintra shows the installed sample NFO on a private X server, GNOME's
# thumbnail factory makes thumbnails of NFO, DIZ and ANSI files through the installed thumbnailer in
# its sandbox, and so does cinnamon-desktop's copy of it (Nemo's), KIO finds the KDE thumbnail plugin
# of the second package by its MIME type and has it draw the installed renderer's picture, and
# apt-get removes them again, also when any step fails. Needs root or password-less sudo (else
# skipped).
#
#   bash package_test.sh GLINTRA_BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
BUILD=$(cd "$3" && pwd)
SUPPORT=$(cd "$(dirname "$0")" && pwd)/desktop_support.sh

. "$(dirname "$0")/shell_support.sh"

if [ "$(id -u)" -eq 0 ]; then
    SUDO=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    SUDO=(sudo -n)
else
    skip "installing a package needs root or password-less sudo"
fi
for tool in dpkg-buildpackage dpkg-deb lintian hardening-check man lexgrog apt-get Xvfb bwrap autopkgtest; do
    command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/install-deps.sh)"
done
# GNOME's thumbnail factory, from Debian's own Python (not one of a version manager's).
/usr/bin/python3 -c 'import gi; gi.require_version("GnomeDesktop", "3.0")' 2>/dev/null ||
    fail "GNOME's thumbnail factory for Python is missing (run scripts/install-deps.sh --tests)"
/usr/bin/python3 -c 'import gi; gi.require_version("CinnamonDesktop", "3.0")' 2>/dev/null ||
    fail "cinnamon-desktop's thumbnail factory for Python is missing (run scripts/install-deps.sh --tests)"

# Every checkout on this machine shares the one package database: one run at a time.
exec 9>/tmp/glintra-package-test.lock
flock -w 600 9 || fail "another package test holds /tmp/glintra-package-test.lock"

installed() { dpkg-query -W -f='${Status}' "${1:-glintra}" 2>/dev/null | grep -q 'install ok installed'; }
# A Glintra the user installed is theirs: this test neither replaces nor removes it.
if installed || installed glintra-kde-thumbnailer; then
    skip "a glintra package is already installed; this test leaves it alone"
fi

TMP=$(mktemp -d)
chmod 755 "$TMP"   # apt's unprivileged download user reads the .deb from here
we_installed=0
apt_get() {
    "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=300 "$@"
}
cleanup() {
    if [ "$we_installed" = 1 ] && installed; then
        echo "removing the package"
        apt_get remove glintra glintra-kde-thumbnailer >"$TMP/cleanup.log" 2>&1 || cat "$TMP/cleanup.log" >&2
    fi
    rm -rf "$TMP"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# --- Build the package the Debian way, from a copy of the source tree (dpkg-buildpackage writes
# its results beside the tree it builds, so never beside the user's checkout).
SRC=$(cd "$2" && pwd)
mkdir -p "$TMP/pkg/glintra"
if git -C "$SRC" rev-parse --show-toplevel >/dev/null 2>&1; then
    # Tracked files and new ones not ignored: what a clean clone of this work would hold.
    (cd "$SRC" && git ls-files -z -co --exclude-standard | xargs -0 -r stat -c '%n' 2>/dev/null |
        tar -cf - -T -) | tar -xf - -C "$TMP/pkg/glintra"
else
    tar -C "$SRC" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$TMP/pkg/glintra"
fi
(cd "$TMP/pkg/glintra" && dpkg-buildpackage -us -uc -b) >"$TMP/dpkg-buildpackage.log" 2>&1 ||
    { tail -40 "$TMP/dpkg-buildpackage.log"; fail "dpkg-buildpackage failed"; }
VERSION=$(cd "$TMP/pkg/glintra" && dpkg-parsechangelog -S Version)
DEB=$TMP/pkg/glintra_${VERSION}_$(dpkg --print-architecture).deb
[ -s "$DEB" ] || { ls -l "$TMP/pkg"; fail "no $(basename "$DEB")"; }
KDE_DEB=$TMP/pkg/glintra-kde-thumbnailer_${VERSION}_$(dpkg --print-architecture).deb
[ -s "$KDE_DEB" ] || { ls -l "$TMP/pkg"; fail "no $(basename "$KDE_DEB")"; }
chmod 644 "$DEB" "$KDE_DEB"
echo "built $(basename "$DEB") and $(basename "$KDE_DEB")"

# --- What a distribution checks: lintian clean of errors and warnings (every override that
# remains says why in debian/), and Debian's hardening in the binary.
lintian --pedantic --info --display-experimental "$TMP/pkg"/glintra_*.changes >"$TMP/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$TMP/lintian.log" || true
! grep -q '^[EW]: ' "$TMP/lintian.log" || fail "lintian reports errors or warnings"
dpkg-deb -x "$DEB" "$TMP/unpacked"
# Control-flow protection is not among Debian 12's hardening flags; everything else is.
for program in glintra glintra-render; do
    hardening-check --nocfprotection "$TMP/unpacked/usr/bin/$program" || fail "hardening-check $program"
done
dpkg-deb -x "$KDE_DEB" "$TMP/unpacked-kde"
PLUGIN=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt5/plugins/kf5/thumbcreator/glintrathumbnail.so
[ -f "$TMP/unpacked-kde/$PLUGIN" ] || fail "the KDE thumbnailer package lacks /$PLUGIN"
hardening-check --nocfprotection "$TMP/unpacked-kde/$PLUGIN" || fail "hardening-check glintrathumbnail.so"
echo "lintian and hardening-check: clean"
# The plugin runs the main package's renderer: that very version.
kde_depends=$(dpkg-deb -f "$KDE_DEB" Depends)
grep -qE "(^|, )glintra \(= $VERSION\)(,|$)" <<<"$kde_depends" || fail "the KDE thumbnailer's Depends is \"$kde_depends\""

field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = glintra ] || fail "Package is \"$(field Package)\""
[ "$(field Version)" = "$VERSION" ] || fail "Version is \"$(field Version)\""
[ -n "$(field Maintainer)" ] && [ -n "$(field Section)" ] && [ -n "$(field Description)" ] ||
    fail "Maintainer, Section or Description missing"
depends=$(field Depends)
echo "Depends: $depends"
# Found by dpkg-shlibdeps, and the run-time pieces it cannot see.
dep_names=$(echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/[ (].*//')
for dep in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 \
           qt6-qpa-plugins libqt6svg6 fonts-dejavu-core shared-mime-info; do
    grep -qxF "$dep" <<<"$dep_names" || fail "Depends lacks $dep"
done
# Qt's own translations, its Wayland plugin and the console fonts (the DOS screen face) are
# what Recommends is for: apt installs them by default, and the program runs without them.
! grep -qxF qt6-translations-l10n <<<"$dep_names" || fail "Depends holds qt6-translations-l10n"
[ "$(field Recommends)" = "console-setup-linux, qt6-translations-l10n, qt6-wayland" ] || fail "Recommends is \"$(field Recommends)\""
# Each build dependency is named once.
build_deps=$(sed -n '/^Build-Depends:/,/^[^ ]/p' "$SRC/debian/control" | sed '$d; s/^Build-Depends://' |
    tr ',' '\n' | sed 's/^ *//; s/[ (].*//' | grep -v '^$')
[ -z "$(sort <<<"$build_deps" | uniq -d)" ] || fail "Build-Depends names $(sort <<<"$build_deps" | uniq -d | tr '\n' ' ')twice"
dpkg-deb -c "$DEB" | awk '{print $6}' >"$TMP/contents"
outside=$(grep -v -E '^\./(usr/?)?$|^\./usr/(bin|share)/' "$TMP/contents" || true)
[ -z "$outside" ] || fail "files outside /usr/bin and /usr/share: $outside"
for f in usr/bin/glintra usr/share/applications/glintra.desktop usr/share/mime/packages/glintra.xml \
         usr/share/icons/hicolor/scalable/apps/glintra.svg usr/share/icons/hicolor/48x48/apps/glintra.png \
         usr/share/glintra/glintra-sample.nfo usr/share/doc/glintra/copyright \
         usr/share/man/man1/glintra.1.gz usr/bin/glintra-render usr/share/man/man1/glintra-render.1.gz \
         usr/share/thumbnailers/glintra.thumbnailer; do
    grep -qx "\./$f" "$TMP/contents" || fail "the package lacks /$f"
done
grep -q '^\./usr/share/metainfo/.*\.metainfo\.xml$' "$TMP/contents" || fail "the package lacks its metainfo"

# --- Install it as a user would.
we_installed=1
apt_get install --no-install-recommends "$DEB" "$KDE_DEB" >"$TMP/install.log" 2>&1 ||
    { cat "$TMP/install.log"; fail "apt-get install failed"; }
installed || fail "dpkg does not list glintra as installed"
[ -x /usr/bin/glintra ] || fail "no /usr/bin/glintra"
# The MIME and desktop databases' triggers ran.
grep -qx '[0-9]*:text/x-diz:\*\.diz' /usr/share/mime/globs2 || fail "the system MIME database lacks *.diz"
grep -qx 'text/x-nfo=\(.*;\)\?glintra.desktop;.*' /usr/share/applications/mimeinfo.cache ||
    fail "the desktop database does not offer glintra.desktop for text/x-nfo"
echo "installed; MIME and desktop databases know it"

# --- The manual page as man reads it: its name line, and every section it promises.
lexgrog /usr/share/man/man1/glintra.1.gz | grep -q 'glintra - ' || fail "lexgrog finds no NAME line"
page=$(MANWIDTH=80 man --warnings -l /usr/share/man/man1/glintra.1.gz 2>"$TMP/man.err") || fail "man -l failed"
[ ! -s "$TMP/man.err" ] || { cat "$TMP/man.err"; fail "man warns"; }
for section in NAME SYNOPSIS DESCRIPTION ARGUMENTS FILES "EXIT STATUS"; do
    grep -qx "$section" <<<"$page" || fail "the manual page has no $section section"
done
for key in MemoColor FontName FontSize FontColor Glintra_v1.0.ini; do
    grep -q "$key" <<<"$page" || fail "the manual page does not name $key"
done
echo "manual page: reads, names the settings file and its keys"
lexgrog /usr/share/man/man1/glintra-render.1.gz | grep -q 'glintra-render - ' ||
    fail "lexgrog finds no NAME line in glintra-render's page"
page=$(MANWIDTH=80 man --warnings -l /usr/share/man/man1/glintra-render.1.gz 2>"$TMP/man.err") ||
    fail "man -l glintra-render failed"
[ ! -s "$TMP/man.err" ] || { cat "$TMP/man.err"; fail "man warns on glintra-render's page"; }
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS"; do
    grep -qx "$section" <<<"$page" || fail "glintra-render's manual page has no $section section"
done
echo "glintra-render's manual page: reads"

# --- The installed program shows the installed sample, with a user of its own.
RUN=$TMP/user
mkdir -p "$RUN/home" "$RUN/run"
chmod 700 "$RUN/run"
HOME=$RUN/home XDG_CONFIG_HOME=$RUN/home/.config XDG_RUNTIME_DIR=$RUN/run \
    bash "$SUPPORT" show-file "$TMP/shot.png" /usr/bin/glintra /usr/share/glintra/glintra-sample.nfo ||
    fail "the installed program did not show the sample"

# --- GNOME's thumbnail factory finds the thumbnailer by the MIME type and runs the installed
# renderer in its bubblewrap sandbox (/usr read-only, no home, no network), at 128 and 256 pixels,
# for an NFO, a DIZ and an ANSI file; Nemo's factory (cinnamon-desktop's copy, without the
# sandbox) reads the same thumbnailer. The factories' scratch folders go to a TMPDIR of the
# test's own, which must be empty afterwards: the renderer wrote nothing but its output in there.
mkdir -p "$RUN/tmp" "$TMP/thumbs" "$TMP/thumbs-cinnamon"
cp /usr/share/glintra/glintra-sample.nfo "$RUN/release.nfo"
cp /usr/share/glintra/glintra-sample.nfo "$RUN/FILE_ID.DIZ"
colour_bands_ans "$RUN/bands.ans"
home_before=$(find "$RUN/home" -printf '%p %s %T@\n' | sort)
user_env=(env HOME=$RUN/home XDG_CONFIG_HOME=$RUN/home/.config XDG_RUNTIME_DIR=$RUN/run TMPDIR=$RUN/tmp
          GSETTINGS_BACKEND=memory)
# Drawn centred as a whole, as the thumbnailer's line asks, so that its bands stand where the
# thumbnails' do.
"${user_env[@]}" /usr/bin/glintra-render --centre whole /usr/share/glintra/glintra-sample.nfo "$TMP/thumbs/whole.png" ||
    fail "the installed glintra-render did not draw the sample"
[ "$(find "$RUN/home" -printf '%p %s %T@\n' | sort)" = "$home_before" ] ||
    fail "glintra-render changed the home folder (it only reads the settings file there)"
"${user_env[@]}" /usr/bin/glintra-render --centre whole "$RUN/bands.ans" "$TMP/thumbs/bands.png" ||
    fail "the installed glintra-render did not draw the ANSI bands"
# The VGA palette's bright red and bright green, and its blue.
bands_colours=(255,85,85 85,255,85 0,0,170)
for factory in "" --cinnamon; do
    out=$TMP/thumbs${factory:+-cinnamon}
    for file in "$RUN/release.nfo" "$RUN/FILE_ID.DIZ"; do
        "${user_env[@]}" /usr/bin/python3 "$(dirname "$0")/gnome_thumbnails.py" $factory "$file" \
            "$TMP/thumbs/whole.png" "$out" || fail "the thumbnail factory ${factory:+($factory) }made no good thumbnail of $(basename "$file")"
    done
    "${user_env[@]}" /usr/bin/python3 "$(dirname "$0")/gnome_thumbnails.py" $factory "$RUN/bands.ans" \
        "$TMP/thumbs/bands.png" "$out" "${bands_colours[@]}" ||
        fail "the thumbnail factory ${factory:+($factory) }made no good thumbnail of the ANSI bands"
done
leftover=$(ls -A "$RUN/tmp")
[ -z "$leftover" ] || fail "the thumbnailer left files behind: $leftover"
echo "GNOME's and Nemo's thumbnail factories: thumbnails of NFO, DIZ and ANSI files at 128 and 256 pixels"

# --- KIO finds the installed KDE plugin among kf5/thumbcreator's by the MIME type, as Dolphin's
# thumbnail worker does, and it draws the installed renderer's picture of the sample.
if [ -x "$BUILD/kde/kde_thumbnailer_test" ]; then
    # Run from a folder of its own: Qt also looks for plugins beside the program, where the
    # build's plugin lies.
    cp "$BUILD/kde/kde_thumbnailer_test" "$TMP/kde_thumbnailer_test"
    "${user_env[@]}" GLINTRA_INSTALLED_PLUGIN=/usr/share/glintra/glintra-sample.nfo \
        GLINTRA_RENDER_BINARY=/usr/bin/glintra-render \
        "$TMP/kde_thumbnailer_test" --gtest_filter='Installed*' >"$TMP/kde.log" 2>&1 ||
        { cat "$TMP/kde.log"; fail "the installed KDE plugin made no thumbnail"; }
    grep -q '^\[  PASSED  \] 1 test' "$TMP/kde.log" || { cat "$TMP/kde.log"; fail "the installed KDE plugin's test did not run"; }
    echo "KDE: the installed plugin found by its MIME type, the renderer's picture"
else
    fail "no $BUILD/kde/kde_thumbnailer_test: this build has no KDE thumbnail plugin (libkf5kio-dev missing?)"
fi

# --- The package's own autopkgtest (debian/tests), run by autopkgtest against what is installed.
"${SUDO[@]}" autopkgtest --output-dir "$TMP/autopkgtest" "$TMP/pkg/glintra" -- null >"$TMP/autopkgtest.log" 2>&1 ||
    { tail -40 "$TMP/autopkgtest.log"; fail "the autopkgtest failed"; }
grep -q '^show-sample *PASS' "$TMP/autopkgtest/summary" || { cat "$TMP/autopkgtest/summary"; fail "show-sample did not pass"; }
echo "autopkgtest: $(tr -s ' ' <"$TMP/autopkgtest/summary" | tr '\n' ' ')"

# --- And remove it cleanly.
apt_get remove glintra glintra-kde-thumbnailer >"$TMP/remove.log" 2>&1 || { cat "$TMP/remove.log"; fail "apt-get remove failed"; }
we_installed=0
! installed || fail "glintra is still installed"
! installed glintra-kde-thumbnailer || fail "glintra-kde-thumbnailer is still installed"
[ ! -e "/$PLUGIN" ] || fail "the KDE plugin is left behind"
[ ! -e /usr/bin/glintra ] || fail "/usr/bin/glintra is left behind"
[ ! -e /usr/share/thumbnailers/glintra.thumbnailer ] || fail "the thumbnailer is left behind"
! grep -q ':text/x-diz:' /usr/share/mime/globs2 || fail "the system MIME database still has text/x-diz"
echo "removed"
echo PASS
