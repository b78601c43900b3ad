#!/usr/bin/env python3
"""Draws the programs' icons (24-bit colour .ico files) so the artwork can be remade from source.

editor:    a loaf of bread on a dark green tile (107: 32x32; 108: 16x16)
installer: the same loaf under a downward arrow on a blue tile (107: 32x32 and 16x16; 108: 16x16)
"""
import os
import struct
import sys


def pixels(size, tile, with_arrow):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u, v = (x + 0.5) / size, (y + 0.5) / size
            colour = tile
            # loaf: an ellipse in the lower half with a lighter crust line
            dx, dy = (u - 0.5) / 0.38, (v - 0.62) / 0.22
            if dx * dx + dy * dy <= 1.0:
                colour = (60, 130, 200)  # BGR: golden brown
                if dy < -0.55:
                    colour = (110, 180, 235)
            if with_arrow and 0.42 <= u <= 0.58 and 0.08 <= v <= 0.32:
                colour = (255, 255, 255)
            if with_arrow and 0.30 <= v <= 0.42 and abs(u - 0.5) <= (0.42 - v) * 1.6:
                colour = (255, 255, 255)
            row.append(colour)
        rows.append(row)
    return rows


def icon_image(size, tile, with_arrow):
    rows = pixels(size, tile, with_arrow)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0, 0, 0, 0, 0, 0)
    stride = (size * 3 + 3) & ~3
    xor = b""
    for row in reversed(rows):
        line = b"".join(bytes(c) for c in row)
        xor += line + b"\0" * (stride - len(line))
    and_stride = ((size + 31) // 32) * 4
    return header + xor + b"\0" * (and_stride * size)


def write_ico(path, sizes, tile, with_arrow):
    images = [icon_image(s, tile, with_arrow) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 24, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


def main(root):
    green, blue = (40, 90, 30), (150, 70, 20)
    os.makedirs(os.path.join(root, "editor", "icons"), exist_ok=True)
    os.makedirs(os.path.join(root, "installer", "icons"), exist_ok=True)
    write_ico(os.path.join(root, "editor", "icons", "icon107.ico"), [32], green, False)
    write_ico(os.path.join(root, "editor", "icons", "icon108.ico"), [16], green, False)
    write_ico(os.path.join(root, "installer", "icons", "icon107.ico"), [32, 16], blue, True)
    write_ico(os.path.join(root, "installer", "icons", "icon108.ico"), [16], blue, True)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
