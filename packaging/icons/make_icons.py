#!/usr/bin/env python3
"""Draws the game's icon from the one picture below.

A ladder to climb with a plus and a minus beside it, on the blue of the
game's screen, in the sixteen colours of the text screen. The picture is
16 x 16 cells; every size is a whole multiple of it, so each cell is a
square block of pixels and the icon stays sharp at every size.

    make_icons.py          writes zelplay.svg, the PNGs under hicolor/
                           and the window's own copy in the host
    make_icons.py --check  exit status 1 when a written file differs from
                           what this picture gives
    make_icons.py --web DIR  writes the web page's icons into DIR: 192 and
                           512 pixels, a maskable 512 (the picture inside
                           the safe circle on the blue ground) and
                           favicon.ico (16 and 32 pixels)

Only the standard library (zlib) is used.
"""
import os
import struct
import sys
import zlib

# The text screen's colours 0-15 as RGB.
PALETTE = [
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
]

# One character a cell: '.' transparent, otherwise the colour number in
# hexadecimal: 1 the blue ground, 9 its light blue edge, E the yellow
# ladder, A the light green plus, C the light red minus.
PICTURE = """
..999999999999..
.91111111111119.
9111111111111119
91E1111E11111119
91EEEEEE111A1119
91E1111E111A1119
91E1111E1AAAAA19
91EEEEEE111A1119
91E1111E111A1119
91E1111E11111119
91EEEEEE11111119
91E1111E1CCCCC19
91E1111E11111119
91EEEEEE11111119
.91111111111119.
..999999999999..
""".split()

SIZES = [16, 32, 48, 64, 128, 256]
# The window's own icon, built into the console host.
HOST_SIZE = 64

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def cells():
    assert len(PICTURE) == 16 and all(len(row) == 16 for row in PICTURE)
    for y, row in enumerate(PICTURE):
        for x, ch in enumerate(row):
            if ch != ".":
                yield x, y, PALETTE[int(ch, 16)]


def rgba_rows(size, block=None, ground=None):
    """The picture at size x size: rows of RGBA bytes. With a block (pixels
    a cell) smaller than size // 16 the picture stands in the middle, on
    the ground colour (else transparent) all round."""
    block = block or size // 16
    margin = (size - 16 * block) // 2
    colour = {(x, y): rgb for x, y, rgb in cells()}
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            inside = margin <= px < margin + 16 * block and margin <= py < margin + 16 * block
            rgb = colour.get(((px - margin) // block, (py - margin) // block)) if inside else None
            rgb = ground if rgb is None else rgb
            row += b"\0\0\0\0" if rgb is None else bytes([rgb >> 16, (rgb >> 8) & 255, rgb & 255, 255])
        rows.append(bytes(row))
    return rows


def png(size, block=None, ground=None):
    raw = b"".join(b"\0" + row for row in rgba_rows(size, block, ground))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def png_pixels(data):
    """The raw scan lines of a PNG this script wrote (None when unreadable)."""
    if not data.startswith(b"\x89PNG\r\n\x1a\n"):
        return None
    pos, idat = 8, b""
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    try:
        return zlib.decompress(idat)
    except zlib.error:
        return None


def svg():
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 16 16" '
        'shape-rendering="crispEdges">',
        "  <title>Zelplay</title>",
    ]
    for x, y, rgb in cells():
        lines.append(f'  <rect x="{x}" y="{y}" width="1" height="1" fill="#{rgb:06x}"/>')
    lines.append("</svg>")
    return "\n".join(lines) + "\n"


def host_source():
    out = [
        "// Written by packaging/icons/make_icons.py from the icon's picture: do",
        "// not edit. The window's icon, the same picture as the package's icon.",
        '#include "host/window/window_icon.h"',
        "",
        "namespace zel {",
        "",
        "// 16 x 16 cells, row by row, as 0xAARRGGBB (alpha 0: transparent);",
        "// one row of the picture a line.",
        "// clang-format off",
        "const std::array<std::uint32_t, 256> kIconCells = {",
    ]
    colour = {(x, y): rgb for x, y, rgb in cells()}
    for y in range(16):
        values = []
        for x in range(16):
            rgb = colour.get((x, y))
            values.append("0x00000000" if rgb is None else f"0xFF{rgb:06X}")
        out.append("    " + ", ".join(values) + ",")
    out += ["};", "// clang-format on", "", "}  // namespace zel", ""]
    return "\n".join(out)


def outputs():
    """Every file the picture gives: path -> (bytes, how to compare)."""
    files = {
        os.path.join(HERE, "zelplay.svg"): (svg().encode(), "bytes"),
        os.path.join(ROOT, "host", "window", "window_icon_cells.cpp"): (host_source().encode(), "bytes"),
    }
    for n in SIZES:
        files[os.path.join(HERE, "hicolor", f"{n}x{n}", "apps", "zelplay.png")] = (png(n), "png")
    return files


# A maskable icon's safe zone is the circle of 80 % of its width: the
# picture's cells there, 18 pixels each (the ladder's corners well inside),
# on the picture's blue ground.
MASKABLE_BLOCK = 18
GROUND = PALETTE[1]


def ico(sizes):
    """A favicon.ico holding one PNG of each size."""
    images = [png(n) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def write_web(folder):
    files = {
        "icon-192.png": png(192),
        "icon-512.png": png(512),
        "icon-maskable-512.png": png(512, MASKABLE_BLOCK, GROUND),
        "favicon.ico": ico([16, 32]),
    }
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--web":
        return write_web(sys.argv[2])
    check = sys.argv[1:] == ["--check"]
    differ = []
    for path, (data, kind) in outputs().items():
        if check:
            try:
                with open(path, "rb") as f:
                    old = f.read()
            except OSError:
                differ.append(path)
                continue
            same = old == data if kind == "bytes" else png_pixels(old) == png_pixels(data) and old[:33] == data[:33]
            if not same:
                differ.append(path)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    for path in differ:
        print(f"differs from the icon's picture: {os.path.relpath(path, ROOT)}")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
