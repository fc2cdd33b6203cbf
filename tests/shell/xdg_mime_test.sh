#!/usr/bin/env bash
# File associations for one user: Glintra installed into a throwaway XDG_DATA_HOME becomes the
# default application for .nfo and .diz, and its desktop entry's command line, run the way a
# file manager runs it on a double-click, shows the file.
#
#   bash xdg_mime_test.sh GLINTRA_BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
SRC=$2 BUILD=$3
SUPPORT=$(dirname "$0")/desktop_support.sh

. "$(dirname "$0")/shell_support.sh"
for tool in xdg-mime update-mime-database update-desktop-database Xvfb; do
    command -v "$tool" >/dev/null || fail "$tool is missing (run scripts/install-deps.sh)"
done

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
# A user of our own, so nothing of the real one is read or changed; no desktop environment, so
# xdg-mime takes its generic path through mimeapps.list.
export HOME=$TMP/home XDG_DATA_HOME=$TMP/home/.local/share XDG_CONFIG_HOME=$TMP/home/.config
export XDG_CACHE_HOME=$TMP/home/.cache XDG_RUNTIME_DIR=$TMP/run
export XDG_DATA_DIRS=/usr/local/share:/usr/share XDG_CONFIG_DIRS=/etc/xdg
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A per-user install: prefix ~/.local puts share/ exactly at XDG_DATA_HOME.
cmake --install "$BUILD" --prefix "$HOME/.local" >"$TMP/install.log" ||
    { cat "$TMP/install.log"; fail "cmake --install failed"; }
export PATH=$HOME/.local/bin:$PATH

# What the package's triggers do system-wide, for this user's folders. Any complaint about our
# MIME package is a failure.
update-mime-database "$XDG_DATA_HOME/mime" >"$TMP/umd.log" 2>&1 || { cat "$TMP/umd.log"; fail "update-mime-database"; }
[ ! -s "$TMP/umd.log" ] || { cat "$TMP/umd.log"; fail "update-mime-database complains"; }
update-desktop-database "$XDG_DATA_HOME/applications" >"$TMP/udd.log" 2>&1 ||
    { cat "$TMP/udd.log"; fail "update-desktop-database"; }
[ ! -s "$TMP/udd.log" ] || { cat "$TMP/udd.log"; fail "update-desktop-database complains"; }

globs=("$XDG_DATA_HOME/mime/globs2" /usr/share/mime/globs2)
grep -qx '[0-9]*:text/x-diz:\*\.diz' "${globs[0]}" || fail "the user's MIME database has no *.diz glob"
cat "${globs[@]}" | grep -qx '[0-9]*:text/x-nfo:\*\.nfo' || fail "no MIME database maps *.nfo to text/x-nfo"
grep -q '^<mime-type[^>]*type="text/x-diz"' "$XDG_DATA_HOME/mime/text/x-diz.xml" ||
    fail "no text/x-diz.xml in the user's MIME database"
for type in text/x-nfo text/x-diz; do
    grep -qx "$type=\(.*;\)\?glintra.desktop;.*" "$XDG_DATA_HOME/applications/mimeinfo.cache" ||
        fail "mimeinfo.cache does not offer glintra.desktop for $type"
done
echo "MIME database: *.diz is text/x-diz; Glintra is offered for text/x-nfo and text/x-diz"

# --- Making it the default, as the README tells the user to.
for type in text/x-nfo text/x-diz; do
    xdg-mime default glintra.desktop "$type"
    got=$(xdg-mime query default "$type")
    [ "$got" = glintra.desktop ] || fail "xdg-mime query default $type gives \"$got\""
done
grep -qx 'text/x-nfo=glintra.desktop;\?' "$XDG_CONFIG_HOME/mimeapps.list" ||
    fail "the default was not written to \$XDG_CONFIG_HOME/mimeapps.list"
echo "xdg-mime: glintra.desktop is the default for text/x-nfo and text/x-diz"

# --- A double-click: the file manager expands Exec's %f to the file's path as one argument.
# The path has a space and an upper-case .DIZ, as in archives.
exec_line=$(sed -n 's/^Exec=//p' "$XDG_DATA_HOME/applications/glintra.desktop")
[ "$exec_line" = "glintra %f" ] || fail "Exec is \"$exec_line\""
mkdir -p "$TMP/release notes"
cp "$SRC/samples/glintra-sample.nfo" "$TMP/release notes/FILE_ID.DIZ"
command -v glintra | grep -qx "$HOME/.local/bin/glintra" || fail "PATH does not find the installed glintra"
bash "$SUPPORT" show-file "$TMP/shot.png" glintra "$TMP/release notes/FILE_ID.DIZ" ||
    fail "the desktop entry's command did not show the file"
echo PASS
