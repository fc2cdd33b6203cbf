#!/usr/bin/python3
"""Asks tumbler's thumbnail service on the session bus for thumbnails of each FILE of the given
MIME type, as Thunar does, at the normal (128) and large (256) sizes, and waits for its answers
(at most LIMIT seconds). A file marked `good` must be reported ready, and its thumbnail in the
cache must be the picture `glintra-render --centre whole --size N` draws of it, pixel for pixel,
naming the file's URI. A file marked `refused` must be reported failed, with no thumbnail.

  tumbler_thumbnails.py LIMIT OUTDIR good|refused:MIME:FILE...
"""
import hashlib
import os
import subprocess
import sys

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, Gio, GLib  # noqa: E402

NAME = "org.freedesktop.thumbnails.Thumbnailer1"
PATH = "/org/freedesktop/thumbnails/Thumbnailer1"
FLAVORS = (("normal", 128), ("large", 256))


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pixels(pixbuf):
    """The RGBA bytes of a picture, row by row without the row padding."""
    if not pixbuf.get_has_alpha():
        pixbuf = pixbuf.add_alpha(False, 0, 0, 0)
    width, height, stride = pixbuf.get_width(), pixbuf.get_height(), pixbuf.get_rowstride()
    data = pixbuf.get_pixels()
    return width, height, b"".join(data[y * stride:y * stride + width * 4] for y in range(height))


def main():
    limit, outdir = float(sys.argv[1]), sys.argv[2]
    files = []
    for item in sys.argv[3:]:
        want, mime, path = item.split(":", 2)
        files.append((want, mime, path, Gio.File.new_for_path(path).get_uri()))
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    loop = GLib.MainLoop()
    # Per request handle: the URIs reported ready, those reported failed (with the message), done.
    ready, failed, finished = {}, {}, set()
    handles = {}

    def on_signal(_conn, _sender, _path, _iface, name, params):
        args = params.unpack()
        if name == "Ready":
            ready.setdefault(args[0], set()).update(args[1])
        elif name == "Error":
            for uri in args[1]:
                failed.setdefault(args[0], {})[uri] = args[3]
        elif name == "Finished":
            finished.add(args[0])
            if set(handles.values()) <= finished:
                loop.quit()

    bus.signal_subscribe(NAME, NAME, None, PATH, None, Gio.DBusSignalFlags.NONE, on_signal)
    timed_out = []

    def on_timeout():
        timed_out.append(True)
        loop.quit()
        return False

    GLib.timeout_add(int(limit * 1000), on_timeout)
    # One size after the other: tumbler 4.18 answers a file asked for at two sizes at once as
    # ready at both, but makes only one of them.
    for flavor, _ in FLAVORS:
        # The first call activates the service: the bus starts tumblerd from its .service file.
        reply = bus.call_sync(NAME, PATH, NAME, "Queue",
                              GLib.Variant("(asasssu)", ([f[3] for f in files], [f[1] for f in files],
                                                        flavor, "foreground", 0)),
                              GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, int(limit * 1000), None)
        handles[flavor] = reply.unpack()[0]
        if handles[flavor] not in finished:
            loop.run()
        if timed_out:
            fail(f"tumbler did not finish within {limit:g} seconds")

    cache = os.path.join(os.environ["XDG_CACHE_HOME"], "thumbnails")
    for flavor, size in FLAVORS:
        handle = handles[flavor]
        for want, mime, path, uri in files:
            thumb = os.path.join(cache, flavor, hashlib.md5(uri.encode()).hexdigest() + ".png")
            error = failed.get(handle, {}).get(uri)
            if want == "refused":
                # The stand-in renders the same picture but renames it over tumbler's file.
                if uri in ready.get(handle, set()) or os.path.exists(thumb):
                    fail(f"tumbler took a picture renamed over the file it made ({flavor}): "
                         "this test cannot tell a renderer that writes in place from one that does not")
                if error is None:
                    fail(f"tumbler reported nothing for {path} ({flavor})")
                print(f"{mime} at {size}, renamed over tumbler's file: refused ({error})")
                continue
            if error is not None:
                fail(f"tumbler failed {path} at {flavor}: {error}")
            if uri not in ready.get(handle, set()):
                fail(f"tumbler did not report {path} ready at {flavor}")
            if not os.path.isfile(thumb):
                fail(f"no {thumb} for {path}")
            pixbuf = GdkPixbuf.Pixbuf.new_from_file(thumb)
            if pixbuf.get_option("tEXt::Thumb::URI") != uri:
                fail(f"{thumb} names {pixbuf.get_option('tEXt::Thumb::URI')}, not {uri}")
            reference = os.path.join(outdir, f"{os.path.basename(path)}-{size}.png")
            subprocess.run(["glintra-render", "--centre", "whole", "--size", str(size), path, reference],
                           check=True)
            got, expected = pixels(pixbuf), pixels(GdkPixbuf.Pixbuf.new_from_file(reference))
            if got[:2] != expected[:2] or got[2] != expected[2]:
                fail(f"the {flavor} thumbnail of {path} ({got[0]}x{got[1]}) is not the renderer's "
                     f"picture ({expected[0]}x{expected[1]})")
            if max(got[:2]) != size:
                fail(f"the {flavor} thumbnail of {path} is {got[0]}x{got[1]}")
            print(f"{mime} at {size}: {got[0]}x{got[1]}, the renderer's picture")


main()
