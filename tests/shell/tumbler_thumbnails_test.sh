#!/usr/bin/env bash
# Thunar's thumbnails: tumbler's thumbnail service (org.freedesktop.thumbnails.Thumbnailer1),
# started by a session bus of the test's own from tumbler's .service file, finds the installed
# glintra.thumbnailer (`cmake --install` into a scratch tree named in XDG_DATA_DIRS) and makes
# thumbnails of an NFO, a DIZ and an ANSI file into a private cache. Tumbler makes the output
# file itself and reads the picture back through the descriptor it keeps open, so a renderer
# that renamed a new file over that name would hand it the empty file: a stand-in thumbnailer
# that does exactly that, beside ours, must be refused, or the test could not tell.
#
#   bash tumbler_thumbnails_test.sh GLINTRA_BINARY SOURCE_DIR BUILD_DIR
set -euo pipefail
BUILD=$3

. "$(dirname "$0")/shell_support.sh"
need dbus-run-session
/usr/bin/python3 -c 'import gi; gi.require_version("GdkPixbuf", "2.0")' 2>/dev/null ||
    skip "needs Python's gi with GdkPixbuf (python3-gi, gir1.2-gdkpixbuf-2.0)"
# Tumbler's service file, where the session bus of a desktop would look for it.
SERVICE=
IFS=: read -r -a data_dirs <<<"${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
for dir in "${data_dirs[@]}"; do
    [ -f "$dir/dbus-1/services/org.xfce.Tumbler.Thumbnailer1.service" ] &&
        { SERVICE=$dir/dbus-1/services/org.xfce.Tumbler.Thumbnailer1.service; break; }
done
[ -n "$SERVICE" ] || skip "needs tumbler (its org.xfce.Tumbler.Thumbnailer1.service)"

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
ROOT=$TMP/root
DESTDIR=$ROOT cmake --install "$BUILD" --prefix /usr >"$TMP/install.log" ||
    { cat "$TMP/install.log"; fail "cmake --install failed"; }
[ -f "$ROOT/usr/share/thumbnailers/glintra.thumbnailer" ] || fail "no glintra.thumbnailer installed"

# The stand-in: the same picture, written beside tumbler's file and renamed over it.
mkdir -p "$TMP/rename/bin" "$TMP/rename/share/thumbnailers"
cat >"$TMP/rename/bin/rename-render" <<'SH'
#!/bin/sh
glintra-render --centre whole --size "$1" "$2" "$3.new" && mv -f "$3.new" "$3"
SH
chmod +x "$TMP/rename/bin/rename-render"
printf '[Thumbnailer Entry]\nExec=%s %%s %%i %%o\nMimeType=application/x-glintra-rename-test;\n' \
    "$TMP/rename/bin/rename-render" >"$TMP/rename/share/thumbnailers/glintra-rename-test.thumbnailer"

# A bus that activates tumbler alone: its service file, nothing of the machine's session.
mkdir -p "$TMP/services"
cp "$SERVICE" "$TMP/services/"
cat >"$TMP/bus.conf" <<XML
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$TMP</listen>
  <servicedir>$TMP/services</servicedir>
  <!-- tumblerd loads all its plugins before it answers: slow on a loaded machine -->
  <limit name="service_start_timeout">120000</limit>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
XML

private_home "$TMP/user"
mkdir -p "$TMP/files" "$TMP/out"
cp "$2/samples/glintra-sample.nfo" "$TMP/files/release.nfo"
cp "$2/samples/glintra-sample.nfo" "$TMP/files/FILE_ID.DIZ"
colour_bands_ans "$TMP/files/bands.ans"
cp "$2/samples/glintra-sample.nfo" "$TMP/files/renamed.nfo"

# The scratch tree first, then the machine's own folders: tumbler reads the picture back
# through gdk-pixbuf, which knows a PNG by the machine's MIME database.
system_data=${XDG_DATA_DIRS:-/usr/local/share:/usr/share}
# Tumbler lowers its own priority to the lowest (nice 19), and its thumbnailers inherit it: on a
# loaded machine they wait long.
env -u DBUS_SESSION_BUS_ADDRESS PATH="$ROOT/usr/bin:$PATH" \
    XDG_DATA_DIRS="$ROOT/usr/share:$TMP/rename/share:$system_data" GSETTINGS_BACKEND=memory \
    dbus-run-session --config-file="$TMP/bus.conf" -- \
    /usr/bin/python3 "$(dirname "$0")/tumbler_thumbnails.py" 400 "$TMP/out" \
    "good:text/x-nfo:$TMP/files/release.nfo" "good:text/x-diz:$TMP/files/FILE_ID.DIZ" \
    "good:text/x-ansi:$TMP/files/bands.ans" \
    "refused:application/x-glintra-rename-test:$TMP/files/renamed.nfo" 2>"$TMP/bus.log" ||
    { grep -v -e 'Failed to set fd limit' -e 'lost on the message dbus' -e '^$' "$TMP/bus.log" >&2
      fail "tumbler made no good thumbnails"; }
echo PASS
