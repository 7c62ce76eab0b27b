#!/usr/bin/env python3
"""Saves part of an X display as a PNG and checks that it shows the editor with a file located.

Usage: screen-picture.py DISPLAY X Y WIDTH HEIGHT PNG_FILE [--located [SCALE_PERCENT]]
       screen-picture.py DISPLAY X Y WIDTH HEIGHT PNG_FILE --glyphs COUNT

X, Y, WIDTH and HEIGHT give the window's inside on the screen. With --located the picture must
show text in the editor pane, entries in the result list and the search text in its field, of a
window drawn at the given scale
(100 when not given); it exits with 1 when it does not.
With --glyphs the area is the inside of a field holding a text of COUNT characters with blanks
between them: it must show COUNT separate runs of columns with ink in them, one per character.
Reads the screen with xwd and writes the PNG itself, so no image tools are needed.
"""
import struct
import subprocess
import sys
import zlib


def read_screen(display):
    data = subprocess.run(["xwd", "-root", "-silent", "-display", display],
                          check=True, capture_output=True).stdout
    fields = struct.unpack(">25I", data[:100])
    header_size, depth, width, height = fields[0], fields[3], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[7], fields[11], fields[12], fields[19]
    if depth != 24 or bits_per_pixel not in (24, 32):
        sys.exit(f"screen-picture: a 24-bit screen is needed, not {depth} bits in {bits_per_pixel}")
    step = bits_per_pixel // 8
    pixels = data[header_size + 12 * ncolors:]
    little = byte_order == 0
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + step * width]
        row = []
        for x in range(width):
            unit = line[step * x:step * x + step]
            row.append((unit[2], unit[1], unit[0]) if little else tuple(unit[-3:]))
        rows.append(row)
    return rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n")
        png.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        png.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        png.write(chunk(b"IEND", b""))


def count(rows, left, top, width, height, wanted):
    return sum(1 for row in rows[top:top + height] for pixel in row[left:left + width]
               if wanted(pixel))


def glyph_runs(rows):
    """Runs of columns that hold a dark pixel, a blank column or more between two runs."""
    inked = [any(sum(row[x]) < 450 for row in rows) for x in range(len(rows[0]))]
    return [x for x in range(len(inked)) if inked[x] and (x == 0 or not inked[x - 1])]


def main():
    arguments = sys.argv[1:]
    if "--glyphs" in arguments:
        at = arguments.index("--glyphs")
        if len(arguments) != at + 2 or not arguments[at + 1].isdigit() or at != 6:
            sys.exit(__doc__)
        display, path, expected = arguments[0], arguments[5], int(arguments[at + 1])
        x, y, width, height = (int(value) for value in arguments[1:5])
        screen = read_screen(display)
        field = [row[x:x + width] for row in screen[y:y + height]]
        write_png(path, field)
        runs = glyph_runs(field)
        if len(runs) != expected:
            sys.exit(f"screen-picture: the field shows {len(runs)} characters of {expected} "
                     f"(runs of ink from columns {runs})")
        print(f"the field shows all {expected} characters (runs of ink from columns {runs})")
        return
    located = "--located" in arguments
    scale = 100
    if located:
        extra = arguments[arguments.index("--located") + 1:]
        arguments = arguments[:arguments.index("--located")]
        if len(extra) > 1 or not all(value.isdigit() for value in extra):
            sys.exit(__doc__)
        scale = int(extra[0]) if extra else 100
    if len(arguments) != 6:
        sys.exit(__doc__)
    display, path = arguments[0], arguments[5]
    x, y, width, height = (int(value) for value in arguments[1:5])
    screen = read_screen(display)
    window = [row[x:x + width] for row in screen[y:y + height]]
    write_png(path, window)
    if located:
        # The result list (right of the upper half) shows dark text on white once Locate found
        # lines; the editor pane (lower half) shows coloured text on navy once a file is loaded.
        def area(*values):
            return [value * scale // 100 for value in values]

        dark = count(window, *area(664, 8, 390, 250), lambda p: sum(p) < 200)
        text = count(window, *area(40, 295, 1000, 400),
                     lambda p: p != (0, 0, 128) and not p[0] == p[1] == p[2])
        # The search field ("Search for:") holds the search text, drawn dark on white.
        field = count(window, *area(16, 223, 244, 16), lambda p: sum(p) < 300)
        if dark < 200 or text < 500 or field < 50:
            sys.exit(f"screen-picture: the window does not show a located file "
                     f"(result list {dark} dark pixels, editor {text} text pixels, "
                     f"search field {field} text pixels)")
        print(f"the window shows the file located ({dark} list pixels, {text} editor pixels, "
              f"{field} search field pixels)")


main()
