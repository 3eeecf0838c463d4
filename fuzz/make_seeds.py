#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs into fuzz/corpus/<target>/. The seeds are small on
purpose: each shows the fuzzer one shape of input; the targets pad short inputs."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SPC_SIGNATURE = b"SNES-SPC700 Sound File Data v0.30"


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def field(text, width):
    return text.ljust(width, b"\0")[:width]


def tag_area(binary):
    """The first 256 bytes of an SPC file with a text or a binary ID666 tag."""
    head = bytearray(256)
    head[0:33] = SPC_SIGNATURE
    head[0x21:0x23] = b"\x1a\x1a"
    head[0x23] = 26
    head[0x24] = 30
    head[0x25:0x27] = struct.pack("<H", 0x0200)  # PC
    head[0x2C] = 0xEF                              # SP
    head[0x2E:0x4E] = field(b"Seed song", 32)
    head[0x4E:0x6E] = field(b"Seed game", 32)
    if binary:
        head[0x9E:0xA2] = bytes([24, 12]) + struct.pack("<H", 1999)
        head[0xA9:0xAB] = struct.pack("<H", 150)
        head[0xAC:0xAF] = struct.pack("<I", 8000)[:3]
        head[0xB0:0xD0] = field(b"Seed artist", 32)
        head[0xD1] = 0
    else:
        head[0x9E:0xA9] = field(b"12/24/1999", 11)
        head[0xA9:0xAC] = b"150"
        head[0xAC:0xB1] = b"08000"
        head[0xB1:0xD1] = field(b"Seed artist", 32)
        head[0xD2] = ord("1")
    return bytes(head)


def spc_program(code):
    """A file cut after RAM $0200 + the program: header, text tag, zero page, the code."""
    image = bytearray(tag_area(False))
    image += bytes(0x200)
    image += bytes(code)
    return bytes(image)


def dsp_writes(pairs):
    code = []
    for reg, value in pairs:
        code += [0x8F, reg, 0xF2, 0x8F, value, 0xF3]  # MOV $F2,#reg; MOV $F3,#value
    return code


# Voice 0 keyed on with a looping BRR sample (directory at $0300, sample at $0400); with
# echo, the echo buffer at $6000 fed back through the FIR filter.
def tone_program(echo):
    pairs = [(0x5D, 0x03), (0x04, 0x00), (0x02, 0x00), (0x03, 0x10),
             (0x00, 0x7F), (0x01, 0x7F), (0x05, 0x00), (0x07, 0x7F),
             (0x0C, 0x7F), (0x1C, 0x7F), (0x6C, 0x00 if echo else 0x20)]
    if echo:
        pairs += [(0x6D, 0x60), (0x7D, 0x02), (0x0D, 0x40), (0x2C, 0x40), (0x3C, 0x40),
                  (0x4D, 0x01), (0x0F, 0x7F)]
    pairs += [(0x4C, 0x01)]
    return dsp_writes(pairs) + [0x2F, 0xFE]  # ...; BRA *


def write_spc_seeds():
    silent = spc_program([0x2F, 0xFE])  # BRA *
    write("spc_playback", "silent_loop", silent + bytes(64))
    for name, echo in (("tone", False), ("tone_echo", True)):
        image = bytearray(spc_program(tone_program(echo)))
        # Directory at $0300 and the sample at $0400, both after the program.
        ram = 0x100
        image += bytes(ram + 0x400 + 9 - len(image))
        image[ram + 0x300:ram + 0x304] = struct.pack("<HH", 0x0400, 0x0400)
        image[ram + 0x400:ram + 0x409] = bytes([0xB3, 0x77, 0x77, 0x77, 0x77,
                                                0x99, 0x99, 0x99, 0x99])
        write("spc_playback", name, bytes(image) + bytes(64))


def list_file(count, items):
    out = b"Velmora Kestrel ListFile v1.0" + struct.pack("<i", count)
    for path, title in items:
        out += field(path, 260) + field(title, 32)
    return out


def write_list_seeds():
    two = [(b"C:\\songs\\a.spc", b"Song A"), (b"C:\\songs\\b.spc", b"Song B")]
    write("list_file", "two_items", list_file(2, two))
    write("list_file", "negative_count", list_file(-5, two))
    write("list_file", "cut_item", list_file(3, two + two)[:33 + 292 * 2 + 100])
    write("list_file", "full_fields", list_file(1, [(b"p" * 260, b"t" * 32)]))
    # A drop: the count of dropped names, Shift, then names and folder entries.
    write("folder_walk", "one_folder", bytes([3, 0, 1, 3]) + b"C:\\music\\song.spc\0.hidden\0" + b"x" * 40)
    write("folder_walk", "long_names", bytes([1, 1, 2, 3]) + b"n" * 250 + b"\0" + b"m" * 20)


def settings_text(values):
    lines = [b"Velmora Kestrel INIFile v2.0"]
    lines += [key.ljust(9).encode() + b"0 : " + value.encode() for key, value in values]
    return b"\r\n".join(lines) + b"\r\n"


def write_settings_seeds():
    usual = [("AMP", "65536"), ("BIT", "2"), ("RATE", "44100"), ("VERSION", "2.8.0"),
             ("PLAYTIME", "1"), ("LEFT", "-20")]
    write("settings_file", "usual", settings_text(usual))
    write("settings_file", "comment_first", b"; settings\r\n" + settings_text(usual))
    write("settings_file", "odd_values",
          settings_text([("RATE", "$BB80"), ("AMP", "-1"), ("SPEED", "0x30000"),
                         ("SEEKTIME", "abc"), ("BIT", " -4"), ("MUTE", "5 ")]))
    write("settings_file", "lone_returns", b"Velmo\r\rra Kestrel INIFile v2.0\rAMP      0 : 1\n")


def main():
    write("normalize_tag", "text_tag", tag_area(False))
    write("normalize_tag", "binary_tag", tag_area(True))
    no_tag = bytearray(tag_area(False))
    no_tag[0x23] = 27
    write("normalize_tag", "no_tag", bytes(no_tag))

    write("parse_argument", "unquoted", b'"C:\\Lumivox\\Lumivox.exe" C:\\music\\song one.spc')
    write("parse_argument", "quoted", b"Lumivox.exe  \"C:\\a b\\x.spc\" rest")
    write("parse_argument", "single_quotes", b"'C:\\x.exe'   'unterminated")
    write("parse_argument", "blanks", b"prog.exe \t a.spc b.spc \x7f  ")

    write_spc_seeds()
    write_list_seeds()
    write_settings_seeds()


if __name__ == "__main__":
    main()
