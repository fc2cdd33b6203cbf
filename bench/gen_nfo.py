#!/usr/bin/env python3
"""Synthetic NFO files and big folders for the benchmarks (Python standard library only).

  gen_nfo.py file OUT --size 16K|1M|10M|100M [--eol mixed|crlf|lf|cr] [--seed N]
      CP437 release notes of exactly --size bytes: block-art banners, shaded rules,
      framed information tables, paragraphs and numbered lists, repeated with new
      random content until the size is reached. The last line ends with a line break.
      --eol mixed (the default) ends most lines with CR LF, some with LF or CR alone.
  gen_nfo.py longline OUT --size 50M [--seed N]
      A single line of --size bytes of art and text, then CR LF.
  gen_nfo.py utf8 OUT --size 100M [--cyrillic] [--seed N]
      UTF-8 release notes of exactly --size bytes, CR LF lines: English words with about
      1 % of the characters accented letters, block or frame characters, or with
      --cyrillic Russian words (most characters two bytes).
  gen_nfo.py utf16 OUT --size 100M [--seed N]
      The CP437 notes of `file` as UTF-16LE with its byte-order mark, --size bytes.
  gen_nfo.py ansi OUT --size 20K [--seed N]
      ANSI colour art of exactly --size bytes before its SAUCE record: 80-column rows of
      shades, blocks and words in SGR colours (bold, blink, background), cursor moves
      (ESC[nC) for gaps, ESC[s/ESC[u, CR LF rows; then 0x1A and a SAUCE record of 80 columns.
  gen_nfo.py folder DIR --entries 100000 [--dirs 100] [--with FILE] [--seed N]
      DIR with --entries empty files: about a third named *.nfo and a third *.diz (in
      mixed case), the rest other names, some close to a match (x.nfo.txt, x.nfoo);
      --dirs subfolders named like matches; --with copies FILE in as 00-open-me.nfo.

The same arguments always give the same bytes. Each run prints one JSON line: for a
file its size and its counts of CR LF, lone CR and lone LF breaks; for a folder the
number of regular files a viewer's *.nfo / *.diz list must hold.
"""
import argparse
import json
import os
import random
import shutil
import sys

SHADES = b"\xb0\xb1\xb2"
BLOCKS = b"\xdb\xdc\xdf\xdd\xde"
FRAMES = (b"\xc9\xcd\xbb\xba\xc8\xbc", b"\xda\xc4\xbf\xb3\xc0\xd9", b"\xd6\xc4\xb7\xba\xd3\xbd")
LETTERS = b"\x80\x81\x82\x84\x87\x8a\x94\xa4\xe1"  # accented letters of the DOS code page
WORDS = (b"the release group presents new title supplied cracked tested packed notes install "
         b"unpack copy run enjoy greetings members sites couriers wanted support original "
         b"version update english german format size date disks archive file list music "
         b"graphics code intro trainer respect contact fresh quality").split()
WIDTH = 79


def text(rng, count):
    out = b" ".join(rng.choice(WORDS) for _ in range(count))
    if rng.random() < 0.2:
        i = rng.randrange(len(out))
        out = out[:i] + bytes([rng.choice(LETTERS)]) + out[i + 1:]
    return out


def centred(line):
    return b" " * max(0, (WIDTH - len(line)) // 2) + line


def art_row(rng, width=WIDTH):
    row = bytearray()
    while len(row) < width:
        row += bytes([rng.choice(SHADES + BLOCKS + b"  ")]) * rng.randint(1, 8)
    return bytes(row[:width])


def banner(rng):
    """Five rows of block art: letters of random pixels, mirrored so they look drawn."""
    rows = [bytearray() for _ in range(5)]
    for _ in range(rng.randint(4, 8)):
        for row in rows:
            half = bytes(rng.choice(b"\xdb\xdb\xdc\xdf ") for _ in range(3))
            row += half + half[::-1] + b" "
    return [centred(bytes(r).rstrip()) for r in rows]


def frame(rng, lines):
    tl, h, tr, v, bl, br = (bytes([c]) for c in rng.choice(FRAMES))
    inner = WIDTH - 4
    out = [b" " + tl + h * inner + tr]
    out += [b" " + v + b" " + ln[:inner - 2].ljust(inner - 2) + b" " + v for ln in lines]
    out.append(b" " + bl + h * inner + br)
    return out


def section(rng):
    lines = [art_row(rng) for _ in range(rng.randint(1, 2))]
    lines += banner(rng) + [b"", centred(b"p r e s e n t s"), b""]
    keys = (b"Title", b"Date", b"Size", b"Format", b"Supplier", b"Packer")
    lines += frame(rng, [k.ljust(10, b".") + b": " + text(rng, rng.randint(1, 4)) for k in keys])
    for _ in range(rng.randint(2, 4)):
        lines.append(b"")
        words, line = text(rng, rng.randint(15, 50)).split(b" "), b""
        for w in words:
            if len(line) + len(w) >= 68:
                lines.append(b"   " + line)
                line = w
            else:
                line = line + b" " + w if line else w
        lines.append(b"   " + line)
    lines.append(b"")
    for n in range(1, rng.randint(3, 12)):
        lines.append(b"    \xfe %02d " % n + text(rng, rng.randint(2, 5)).ljust(48) + b"%d:%02d" % (rng.randint(1, 9), rng.randint(0, 59)))
    lines += [b"", centred(SHADES + b"\xdb" * 20 + SHADES[::-1]), b""]
    return lines


def line_break(rng, eol):
    if eol != "mixed":
        return {"crlf": b"\r\n", "lf": b"\n", "cr": b"\r"}[eol]
    r = rng.random()
    return b"\n" if r < 0.04 else b"\r" if r < 0.05 else b"\r\n"


def size_of(s):
    s = s.upper().rstrip("IB")
    scale = {"K": 1 << 10, "M": 1 << 20, "G": 1 << 30}.get(s[-1:], 1)
    return int(float(s.rstrip("KMG")) * scale)


def breaks(data):
    crlf = data.count(b"\r\n")
    return {"bytes": len(data), "crlf": crlf, "lone_cr": data.count(b"\r") - crlf,
            "lone_lf": data.count(b"\n") - crlf}


def make_file(args):
    rng, size, out = random.Random(args.seed), size_of(args.size), bytearray()
    eol = args.eol
    while len(out) < size:
        for line in section(rng):
            out += line.rstrip() + line_break(rng, eol)
    end = b"\r\n" if eol in ("mixed", "crlf") else line_break(rng, eol)
    del out[max(0, size - len(end)):]
    while out and out[-1:] in (b"\r", b"\n"):  # the break is added once, whole
        out.pop()
    out += b" " * (size - len(end) - len(out)) + end
    data = bytes(out)
    with open(args.out, "wb") as f:
        f.write(data)
    return dict(path=args.out, **breaks(data))


def make_longline(args):
    rng, size = random.Random(args.seed), size_of(args.size) - 2
    piece = b"".join(art_row(rng, 64) + b" " + text(rng, 8) + b" " for _ in range(64))
    data = (piece * (size // len(piece) + 1))[:size] + b"\r\n"
    with open(args.out, "wb") as f:
        f.write(data)
    return dict(path=args.out, **breaks(data))


RUSSIAN = ("релиз группа представляет новая игра проверено упаковано установка распакуйте "
           "запустите приветы участникам сайты версия обновление русский формат размер дата "
           "диски архив список музыка графика код интро трейнер уважение контакты свежее").split()
ACCENTED = "éèüöäñçàøåß█▓▒░═║╔╗"


def utf8_line(rng, cyrillic):
    if cyrillic:
        return " ".join(rng.choice(RUSSIAN) for _ in range(rng.randint(3, 9)))
    chars = list(" ".join(w.decode() for w in (rng.choice(WORDS) for _ in range(rng.randint(3, 12)))))
    for i in range(len(chars)):
        if rng.random() < 0.01:
            chars[i] = rng.choice(ACCENTED)
    return "".join(chars)


def exact(data, size, pad, end):
    """`data` cut or padded to `size` bytes, ending in `end`."""
    data = data[:max(0, size - len(end))]
    while data and data[-1:] in (b"\r", b"\n"):
        data = data[:-1]
    data += pad * ((size - len(end) - len(data)) // len(pad))
    return data + end


def make_utf8(args):
    rng, size, out = random.Random(args.seed), size_of(args.size), bytearray()
    while len(out) < size:
        out += ("   " + utf8_line(rng, args.cyrillic)).encode() + b"\r\n"
    # Cut on a character: drop a sequence left open at the end.
    data = bytes(out[:size])
    data = data.decode("utf-8", "ignore").encode()
    data = exact(data, size, b" ", b"\r\n")
    with open(args.out, "wb") as f:
        f.write(data)
    return dict(path=args.out, **breaks(data))


def make_utf16(args):
    size = size_of(args.size)
    args.size, args.eol = str(size // 2 + 2), "crlf"
    make_file(args)  # the CP437 notes, in args.out
    with open(args.out, "rb") as f:
        text = f.read().decode("cp437")
    data = exact(b"\xff\xfe" + text.encode("utf-16-le"), size, " ".encode("utf-16-le"), "\r\n".encode("utf-16-le"))
    with open(args.out, "wb") as f:
        f.write(data)
    return dict(path=args.out, bytes=len(data))


def ansi_row(rng):
    out, col = bytearray(), 0
    while col < WIDTH:
        kind = rng.randrange(6)
        run = min(rng.randint(2, 12), WIDTH - col)
        if kind == 0 and col + run < WIDTH:
            out += b"\x1b[%dC" % run  # a gap the cursor jumps
        else:
            fg, bg = 30 + rng.randrange(8), 40 + rng.randrange(8)
            attrs = [b"0"] + [b"1"] * (rng.random() < 0.4) + [b"5"] * (rng.random() < 0.1)
            out += b"\x1b[" + b";".join(attrs + [b"%d" % fg, b"%d" % bg]) + b"m"
            if kind == 1:
                word = rng.choice(WORDS)[:run]
                run = len(word)
                out += word
            else:
                out += bytes(rng.choice(SHADES + BLOCKS) for _ in range(run))
        col += run
    return bytes(out) + b"\x1b[0m\r\n"


def make_ansi(args):
    rng, size, out = random.Random(args.seed), size_of(args.size), bytearray(b"\x1b[0m\x1b[2J\x1b[s")
    rows = 0
    while True:
        row = ansi_row(rng)
        if len(out) + len(row) + 3 > size:
            break
        out += row
        rows += 1
    out += b"\x1b[u" + b" " * (size - len(out) - 3)
    assert len(out) == size
    # SAUCE00: title, author, group, date, size, ANSi (1/1), 80 columns, rows.
    sauce = (b"SAUCE00" + b"gen_nfo ansi".ljust(35) + b"glintra".ljust(20) + b"bench".ljust(20) +
             b"20270101" + len(out).to_bytes(4, "little") + bytes((1, 1)) +
             (80).to_bytes(2, "little") + rows.to_bytes(2, "little") + bytes(4) + bytes((0, 0)) +
             b"IBM VGA".ljust(22, b"\0"))
    assert len(sauce) == 128
    data = bytes(out) + b"\x1a" + sauce
    with open(args.out, "wb") as f:
        f.write(data)
    return dict(path=args.out, bytes=len(data), rows=rows)


def make_folder(args):
    rng = random.Random(args.seed)
    os.makedirs(args.dir, exist_ok=True)
    matches = 0
    near = (".nfo.txt", ".nfoo", "_nfo", ".diz.bak", ".txt", ".zip", "")
    for i in range(args.entries):
        kind = rng.randrange(3)
        if kind == 0:
            name = "f%06d%s" % (i, rng.choice((".nfo", ".NFO", ".Nfo")))
        elif kind == 1:
            name = "f%06d%s" % (i, rng.choice((".diz", ".DIZ", ".dIz")))
        else:
            name = "f%06d%s" % (i, rng.choice(near))
        open(os.path.join(args.dir, name), "wb").close()
        matches += kind < 2
    for i in range(args.dirs):
        os.makedirs(os.path.join(args.dir, "d%04d%s" % (i, rng.choice((".nfo", ".DIZ")))), exist_ok=True)
    if args.with_file:
        shutil.copyfile(args.with_file, os.path.join(args.dir, "00-open-me.nfo"))
        matches += 1
    return {"path": args.dir, "entries": args.entries + args.dirs + bool(args.with_file),
            "expected_matches": matches}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    sub = parser.add_subparsers(dest="mode", required=True)
    f = sub.add_parser("file")
    f.add_argument("out")
    f.add_argument("--size", required=True)
    f.add_argument("--eol", choices=("mixed", "crlf", "lf", "cr"), default="mixed")
    f.add_argument("--seed", type=int, default=1)
    ln = sub.add_parser("longline")
    ln.add_argument("out")
    ln.add_argument("--size", required=True)
    ln.add_argument("--seed", type=int, default=1)
    u = sub.add_parser("utf8")
    u.add_argument("out")
    u.add_argument("--size", required=True)
    u.add_argument("--cyrillic", action="store_true")
    u.add_argument("--seed", type=int, default=1)
    w = sub.add_parser("utf16")
    w.add_argument("out")
    w.add_argument("--size", required=True)
    w.add_argument("--seed", type=int, default=1)
    a = sub.add_parser("ansi")
    a.add_argument("out")
    a.add_argument("--size", required=True)
    a.add_argument("--seed", type=int, default=1)
    d = sub.add_parser("folder")
    d.add_argument("dir")
    d.add_argument("--entries", type=int, required=True)
    d.add_argument("--dirs", type=int, default=0)
    d.add_argument("--with", dest="with_file")
    d.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    made = {"file": make_file, "longline": make_longline, "utf8": make_utf8, "utf16": make_utf16,
            "ansi": make_ansi, "folder": make_folder}[args.mode](args)
    json.dump(made, sys.stdout)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
