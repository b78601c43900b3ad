#!/usr/bin/env python3
"""Makes a small whole game in the folder given, for scripts/run.sh: the project's stand-in
configuration files, the root system.ltx that includes them, localization.ltx, a text for every item
name, a model for every item and an icon sheet, so that Cook, Install and Check Game all work there
(Check Game finds no error). No fsgame.ltx: the editor may restore stand-ins there."""
import os
import re
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
STOCK = os.path.join(ROOT, "editor", "stock")


def write(game, relative, data):
    path = os.path.join(game, *relative.split("\\"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode("cp1251"))


def main(game):
    for name in os.listdir(STOCK):
        with open(os.path.join(STOCK, name), "rb") as stock:
            folder = "text\\eng" if name.endswith(".xml") else "misc"
            write(game, "gamedata\\config\\%s\\%s" % (folder, name), stock.read())
    items = open(os.path.join(STOCK, "items.ltx"), "rb").read().decode("cp1251")
    write(game, "gamedata\\config\\system.ltx",
          '#include "misc\\immunities.ltx"\r\n#include "misc\\items.ltx"\r\n#include "localization.ltx"\r\n')
    write(game, "gamedata\\config\\misc\\immunities.ltx", "[identity_immunities]\r\nburn_immunity = 1.0\r\n")
    write(game, "gamedata\\config\\localization.ltx",
          "[string_table]\r\nlanguage = eng\r\nfiles = st_demo_names, string_table_enc_equipment\r\n")
    # The game reads "inv_name = Canned Meat" as the text id CannedMeat.
    names = sorted(set(re.findall(r"^inv_name(?:_short)? = (.+?)\r?$", items, re.M)))
    entries = "".join('\t<string id="%s">\r\n\t\t<text>%s</text>\r\n\t</string>\r\n' % (n.replace(" ", ""), n)
                      for n in names)
    write(game, "gamedata\\config\\text\\eng\\st_demo_names.xml",
          '<?xml version="1.0" encoding="windows-1251" ?>\r\n<string_table>\r\n' + entries + "</string_table>\r\n")
    for model in set(re.findall(r"^visual = (.+?)\r?$", items, re.M)) | {"weapons\\bred\\bred.ogf"}:
        write(game, "gamedata\\meshes\\" + model, b"demo model")
    write(game, "gamedata\\meshes\\weapons\\bred\\bred_hud.ogf", b"demo hud model")
    write(game, "gamedata\\textures\\ui\\ui_icon_equipment.dds", icon_sheet(items))


CELL = 50  # pixels of an icon cell


def icon_sheet(items):
    """An uncompressed 32-bit DDS of 2048 x 1024 pixels (every stand-in item's icon cells lie on it):
    a loaf in the bread's cells, a plain tile in every other item's, so that the editor's icon
    picture and Pick Icon show something."""
    width, height = 2048, 1024
    header = struct.pack("<4s5I", b"DDS ", 124, 0x100F, height, width, width * 4)  # caps, size, pitch, format
    header += bytes(76 - len(header))
    header += struct.pack("<8I", 32, 0x41, 0, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)  # BGRA
    header += struct.pack("<I", 0x1000) + bytes(128 - 112)
    pixels = bytearray(width * height * 4)
    for section, body in re.findall(r"^\[([^\]]+)\][^\n]*\n(.*?)(?=^\[|\Z)", items, re.M | re.S):
        grid = dict(re.findall(r"^inv_grid_(x|y|width|height) = (\d+)", body, re.M))
        if "x" not in grid or "y" not in grid:
            continue
        left, top = int(grid["x"]) * CELL, int(grid["y"]) * CELL
        w, h = int(grid.get("width", 1)) * CELL, int(grid.get("height", 1)) * CELL
        draw = loaf if section.startswith("bread") else tile
        for y in range(h):
            for x in range(w):
                colour = draw(x, y, w, h)
                if colour:
                    at = ((top + y) * width + left + x) * 4
                    pixels[at:at + 4] = bytes(colour)
    return header + bytes(pixels)


def loaf(x, y, w, h):
    across, down = (x - w / 2) / (w * 0.42), (y - h * 0.55) / (h * 0.26)
    if across * across + down * down > 1:
        return None
    light = int(40 * (1 - down))
    return (40 + light // 3, 95 + light, 150 + light, 255)  # blue, green, red, alpha


def tile(x, y, w, h):
    if min(x, y, w - 1 - x, h - 1 - y) < 4:
        return None
    edge = min(x, y, w - 1 - x, h - 1 - y) < 7
    return (90, 90, 90, 255) if edge else (150, 140, 120, 255)


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1].startswith("-"):
        sys.exit("usage: make_demo_game.py GAME_FOLDER")
    main(sys.argv[1])
