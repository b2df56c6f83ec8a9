#!/usr/bin/env python3
"""Writes the crafted archive inputs of the corpus: stored LHA members behind level 0, 1 and 2
headers, and the reproducers of past findings (sizes that wrap, 7z headers that lie)."""
import struct
import sys
from pathlib import Path


def crc16(data):
    crc = 0
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def lha_level0(name, data):
    body = b"-lh0-" + struct.pack("<IIIBB", len(data), len(data), 0x4E214E21, 0x20, 0)
    body += bytes([len(name)]) + name + struct.pack("<H", crc16(data))
    head = bytes([len(body), sum(body) & 0xFF])
    return head + body + data


def lha_level1(name, data, directory=b""):
    ext = b""
    if directory:
        ext += struct.pack("<H", len(directory) + 3) + b"\x02" + directory
    ext += struct.pack("<H", 0)
    body = b"-lh0-" + struct.pack("<IIIBB", len(data) + len(ext) - 2, len(data), 0x4E214E21, 0x20, 1)
    body += bytes([len(name)]) + name + struct.pack("<H", crc16(data)) + b"U"
    # the first extension size field closes the base header
    base = body + ext[:2]
    head = bytes([len(base), sum(base) & 0xFF])
    return head + base + ext[2:] + data


def lha_level2(name, data, packed=None, large=False):
    exts = [(0x01, name)]
    if large:
        exts.append((0x42, struct.pack("<QQ", len(data) if packed is None else packed, len(data))))
    ext = b"".join(struct.pack("<H", len(d) + 3) + bytes([t]) + d for t, d in exts) + b"\x00\x00"
    packed32 = (len(data) if packed is None else packed) & 0xFFFFFFFF
    base = b"-lh0-" + struct.pack("<IIIBBHB", packed32, len(data), 0, 0x20, 2, crc16(data), ord("U"))
    total = 2 + len(base) + len(ext)
    return struct.pack("<H", total) + base + ext + data


def seven_zip(packed, header):
    start = b"7z\xbc\xaf\x27\x1c\x00\x04" + b"\0" * 4
    start += struct.pack("<QQ", len(packed), len(header)) + b"\0" * 4
    return start + packed + header


def main(corpus):
    corpus = Path(corpus)
    files = {}
    files["levels.lzh"] = (lha_level0(b"a.txt", b"alpha\n") + lha_level1(b"b.txt", b"beta\n", b"sub\xff")
                           + lha_level2(b"c.txt", b"gamma\n") + b"\0")
    # A 64-bit size that makes header size + packed size wrap to 0: the scanner never advanced.
    h = lha_level2(b"a.txt", b"", large=True)
    files["wrapped-size.lzh"] = lha_level2(b"a.txt", b"data", packed=(1 << 64) - len(h), large=True) + b"\0"
    # The file list given twice, the second time for more files than the first flags.
    files["files-twice.7z"] = seven_zip(b"", b"\x01\x05\x01\x0e\x01\x80\x00\x05\x40\x19\x40" + b"\0" * 64 + b"\0\0")
    # Two million files of one folder without sizes.
    files["unsized.7z"] = seven_zip(b"", b"\x01\x04\x07\x0b\x01\x00\x01\x01\x21\x0c\x05\x00\x08\x0d\xdf\xff\xff\x00\x00\x00")
    # A packed header claiming 64 MiB and a 3 GiB LZMA dictionary.
    encoded = b"\x17\x06\x00\x01\x09\x05\x00\x07\x0b\x01\x00\x01\x23\x03\x01\x01\x05\x5d\x00\x00\x00\xc0\x0c\xe3\xff\xff\xff\x00\x00"
    files["dictionary.7z"] = seven_zip(b"\x00\x11\x22\x33\x44", encoded)
    files["beyond.7z"] = seven_zip(b"\x00\x11\x22\x33\x44", encoded[:2] + b"\x7f" + encoded[3:])
    targets = {
        "stored_checksums": [k for k in files],
        "lzh_rewrite": ["levels.lzh", "wrapped-size.lzh"],
        "archive_listing": list(files),
        "archive_extraction": list(files),
    }
    for target, names in targets.items():
        for name in names:
            data = files[name]
            if target.startswith("archive_"):
                data = bytes([0 if name.endswith(".lzh") else 2]) + data
            path = corpus / target / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent / "corpus")
