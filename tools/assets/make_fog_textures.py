#!/usr/bin/env python3
"""Writes the city fog's placeholder texture for a cell seen before, assets/Textures/Cells/FogSemi.png: plain white
at half alpha, so the ground shows through it. The fog material tints it, and the city's fade sets the material's
own alpha, so the half has to live in the picture (the full fog needs none: it hides its cell). Plain and even,
so neighbouring fogged cells join into one cover with no seam. Run from the repository root."""
import struct
import zlib

SIZE = 8
TEXTURES = {"assets/Textures/Cells/FogSemi.png": 128}


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    for path, alpha in TEXTURES.items():
        rows = [[255, 255, 255, alpha] * SIZE for _ in range(SIZE)]
        with open(path, "wb") as out:
            out.write(png(SIZE, SIZE, rows))
        print(path)


if __name__ == "__main__":
    main()
