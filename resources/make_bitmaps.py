#!/usr/bin/env python3
"""Builds the two bitmap resources of the view area from their text sources.

  make_bitmaps.py glyphs glyphs.txt glyphs.bmp   thirty 6 x 9 cells, six per row, 16 colours
  make_bitmaps.py ramps  ramps.txt  ramps.bmp    one 24-bit column per colour ramp

The text files say what every pixel is (see their headers); this script only checks their
shape and writes uncompressed Windows bitmaps, so a glyph is reviewed and changed in a text
editor and never in a paint program.
"""
import struct
import sys

CELL_WIDTH, CELL_HEIGHT = 6, 9
CELLS_PER_ROW, CELL_COUNT = 6, 30
PALETTE_SIZE = 16


class SourceError(Exception):
    pass


def meaningful_lines(path):
    """(line number, text) of every line that is neither blank nor a comment. A comment is
    '#' followed by a blank or the line's end, so pixel rows may start with the ink '#'."""
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            text = line.rstrip("\n").rstrip()
            if text and text != "#" and not text.startswith("# "):
                yield number, text


def read_glyph_art(path):
    """Returns (palette, cells): palette maps an art character to (r, g, b) in file order,
    cells is a list of (label, rows) with CELL_HEIGHT rows of CELL_WIDTH characters."""
    palette, cells = {}, []
    section = None
    for number, text in meaningful_lines(path):
        where = f"{path}:{number}"
        words = text.split()
        if words[0] == "colour":
            if section == "glyph":
                raise SourceError(f"{where}: colours come before the first glyph")
            if len(words) < 5 or len(words[1]) != 1:
                raise SourceError(f"{where}: colours read 'colour CHAR R G B [comment]'")
            rgb = tuple(int(v) for v in words[2:5])
            if any(not 0 <= v <= 255 for v in rgb):
                raise SourceError(f"{where}: colour components are 0 to 255")
            palette[words[1]] = rgb
        elif words[0] == "glyph" and len(words) == 2:
            section = "glyph"
            cells.append((words[1], []))
        elif section == "glyph":
            rows = cells[-1][1]
            if len(text) != CELL_WIDTH:
                raise SourceError(f"{where}: a glyph row is {CELL_WIDTH} characters wide")
            if len(rows) == CELL_HEIGHT:
                raise SourceError(f"{where}: glyph {cells[-1][0]} has more than {CELL_HEIGHT} rows")
            unknown = set(text) - palette.keys()
            if unknown:
                raise SourceError(f"{where}: not in the palette: {''.join(sorted(unknown))}")
            rows.append(text)
        else:
            raise SourceError(f"{where}: expected 'colour ...' or 'glyph LABEL'")
    if len(palette) > PALETTE_SIZE:
        raise SourceError(f"{path}: at most {PALETTE_SIZE} colours")
    for label, rows in cells:
        if len(rows) != CELL_HEIGHT:
            raise SourceError(f"{path}: glyph {label} has {len(rows)} rows, not {CELL_HEIGHT}")
    if len(cells) != CELL_COUNT:
        raise SourceError(f"{path}: {len(cells)} glyphs, the sheet holds {CELL_COUNT}")
    return palette, cells


def read_ramps(path):
    """Returns (height, ramps): ramps is a list of (name, top rgb, bottom rgb)."""
    height, ramps = None, []
    for number, text in meaningful_lines(path):
        words = text.split()
        if words[0] == "size" and len(words) == 2:
            height = int(words[1])
            continue
        if len(words) != 7:
            raise SourceError(f"{path}:{number}: ramps read 'NAME R G B R G B'")
        values = tuple(int(v) for v in words[1:])
        if any(not 0 <= v <= 255 for v in values):
            raise SourceError(f"{path}:{number}: colour components are 0 to 255")
        ramps.append((words[0], values[:3], values[3:]))
    if not height or height < 2 or not ramps:
        raise SourceError(f"{path}: needs 'size N' (N >= 2) and at least one ramp")
    return height, ramps


def bitmap_file(width, height, bits, palette_rgb, rows):
    """An uncompressed bottom-up Windows bitmap; rows are top-down lists of palette
    indices (bits 4) or (r, g, b) tuples (bits 24)."""
    stride = (width * bits + 31) // 32 * 4
    pixels = bytearray()
    for row in reversed(rows):
        if bits == 4:
            padded = row + [0] * (len(row) % 2)
            line = bytes(padded[i] << 4 | padded[i + 1] for i in range(0, len(padded), 2))
        else:
            line = b"".join(bytes((b, g, r)) for r, g, b in row)
        pixels += line + bytes(stride - len(line))
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette_rgb)
    offset = 14 + 40 + len(colours)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                       len(palette_rgb), 0)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + colours + bytes(pixels)


def glyph_bitmap(palette, cells):
    chars = list(palette)
    colours = [palette[c] for c in chars] + [(0, 0, 0)] * (PALETTE_SIZE - len(chars))
    rows_of_cells = CELL_COUNT // CELLS_PER_ROW
    rows = []
    for cell_row in range(rows_of_cells):
        line_cells = cells[cell_row * CELLS_PER_ROW:(cell_row + 1) * CELLS_PER_ROW]
        for y in range(CELL_HEIGHT):
            rows.append([chars.index(ch) for _, art in line_cells for ch in art[y]])
    return bitmap_file(CELL_WIDTH * CELLS_PER_ROW, CELL_HEIGHT * rows_of_cells, 4, colours, rows)


def ramp_bitmap(height, ramps):
    def shade(top, bottom, y):
        span = height - 1
        return tuple((t * (span - y) + b * y + span // 2) // span for t, b in zip(top, bottom))

    rows = [[shade(top, bottom, y) for _, top, bottom in ramps] for y in range(height)]
    return bitmap_file(len(ramps), height, 24, [], rows)


def main(argv):
    if len(argv) != 4 or argv[1] not in ("glyphs", "ramps"):
        print(__doc__, file=sys.stderr)
        return 2
    kind, source, target = argv[1:]
    try:
        data = glyph_bitmap(*read_glyph_art(source)) if kind == "glyphs" else \
            ramp_bitmap(*read_ramps(source))
    except (SourceError, ValueError) as error:
        print(f"make_bitmaps: {error}", file=sys.stderr)
        return 1
    with open(target, "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
