"""The one PNG writer of the placeholder generators: 8-bit RGBA, no filtering, best compression."""
import struct
import zlib


def png(width, height, rows):
    """The file's bytes for `rows`, top row first, each a flat list of R, G, B, A values."""
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
