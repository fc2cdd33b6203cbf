#!/usr/bin/python3
"""GNOME's thumbnail factory makes thumbnails of FILE as a file manager does: it finds the
installed thumbnailer by FILE's MIME type and runs it in its bubblewrap sandbox. Each one, at
the normal (128) and large (256) sizes, must be the size asked for, and the solid bands of
PICTURE (FILE drawn whole by the installed renderer) must be solid in it, in their colours: the
sample NFO's lime blocks; for ANSI art, each of the colours given as COLOUR (r,g,b).
With --cinnamon, the factory is cinnamon-desktop's copy, the one Nemo uses (no sandbox there).

  gnome_thumbnails.py [--cinnamon] FILE PICTURE OUTDIR [COLOUR...]
"""
import os
import sys

import gi

CINNAMON = len(sys.argv) > 1 and sys.argv[1] == "--cinnamon"
if CINNAMON:
    del sys.argv[1]
    gi.require_version("CinnamonDesktop", "3.0")
    from gi.repository import CinnamonDesktop as Desktop  # noqa: E402
else:
    gi.require_version("GnomeDesktop", "3.0")
    from gi.repository import GnomeDesktop as Desktop  # noqa: E402
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, Gio  # noqa: E402


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


class Pixels:
    def __init__(self, pixbuf):
        self.width, self.height = pixbuf.get_width(), pixbuf.get_height()
        self.stride, self.channels = pixbuf.get_rowstride(), pixbuf.get_n_channels()
        self.data = pixbuf.get_pixels()

    def at(self, x, y):
        i = y * self.stride + x * self.channels
        return tuple(self.data[i:i + 3])


def solid_band(picture, colour):
    """The rows and columns of the tallest band of rows that are `colour` across the same span
    of at least a third of the width: the solid block rows of the picture."""
    best = None
    y = 0
    while y < picture.height:
        spans = []
        x = 0
        while x < picture.width:
            if picture.at(x, y) == colour:
                start = x
                while x < picture.width and picture.at(x, y) == colour:
                    x += 1
                if x - start >= picture.width // 3:
                    spans.append((start, x))
            x += 1
        if not spans:
            y += 1
            continue
        x0, x1 = spans[0]
        top = y
        while y < picture.height and all(picture.at(x, y) == colour for x in range(x0, x1)):
            y += 1
        if best is None or y - top > best[1] - best[0]:
            best = (top, y, x0, x1)
        y = max(y, top + 1)
    return best


def main():
    path, picture_path, outdir = sys.argv[1:4]
    info = Gio.File.new_for_path(path).query_info("standard::content-type,time::modified", 0, None)
    mime = info.get_content_type()
    if mime in ("text/x-nfo", "text/x-diz"):
        # The sample's art is lime on black, and its widest run of blocks is a solid bar.
        colours = [(0, 255, 0)]
    elif mime == "text/x-ansi":
        colours = [tuple(int(c) for c in colour.split(",")) for colour in sys.argv[4:]]
        if not colours:
            fail("no colours given to look for in the ANSI art")
    else:
        fail(f"{path} is {mime}, not an NFO, DIZ or ANSI type")
    picture = Pixels(GdkPixbuf.Pixbuf.new_from_file(picture_path))
    bands = []
    for colour in colours:
        band = solid_band(picture, colour)
        if band is None or band[1] - band[0] < 8:
            fail(f"{picture_path} has no solid band of {colour} to check")
        bands.append((colour, band))
    uri = Gio.File.new_for_path(path).get_uri()
    mtime = info.get_attribute_uint64("time::modified")
    for name, size in (("NORMAL", 128), ("LARGE", 256)):
        factory = Desktop.DesktopThumbnailFactory.new(getattr(Desktop.DesktopThumbnailSize, name))
        if not factory.can_thumbnail(uri, mime, mtime):
            fail(f"the factory has no thumbnailer for {mime}")
        pixbuf = factory.generate_thumbnail(uri, mime)
        if pixbuf is None:
            fail(f"no {size} thumbnail of {path}")
        pixbuf.savev(os.path.join(outdir, f"{os.path.basename(path)}-{size}.png"), "png", [], [])
        thumb = Pixels(pixbuf)
        # The art is lower than wide and narrower than the thumbnailer's cut: it is shrunk whole.
        if max(thumb.width, thumb.height) != size or thumb.height > thumb.width:
            fail(f"the {size} thumbnail is {thumb.width}x{thumb.height}")
        fx, fy = picture.width / thumb.width, picture.height / thumb.height
        for colour, (top, bottom, left, right) in bands:
            rows = [j for j in range(thumb.height) if j * fy >= top and (j + 1) * fy <= bottom]
            cols = [i for i in range(thumb.width) if i * fx >= left and (i + 1) * fx <= right]
            if not rows or not cols:
                fail(f"the {size} thumbnail has no pixel wholly inside the band of {colour}")
            holes = [(i, j, thumb.at(i, j)) for j in rows for i in cols if thumb.at(i, j) != colour]
            if holes:
                fail(f"the {size} thumbnail's band of {colour} is not solid: {holes[:5]}")
            print(f"{mime} at {size}: {thumb.width}x{thumb.height}, "
                  f"{len(rows)} rows x {len(cols)} columns of {colour} solid")


main()
