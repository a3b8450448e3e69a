#!/usr/bin/env python3
"""Writes the hostile seeds of the header fuzz target into a folder.

Small seeds (--small) give the fuzzer the shapes to mutate and are kept in
fuzz/corpus/header. Full-size seeds are the regression set the corpus replay
runs: sequences nested 10,000 deep, a deflated element that inflates to
1.2 GiB and a frame count of 10^9 over one frame. Each one ended the program
(stack overflow, memory exhaustion) before the reading path refused it.
Usage: make_seeds.py [--small] FOLDER
"""
import os
import struct
import sys
import zlib

LONG_VRS = {b"OB", b"OD", b"OF", b"OL", b"OV", b"OW", b"SQ", b"UC", b"UN", b"UR", b"UT"}


def header(group, element, vr, length):
    out = struct.pack("<HH", group, element) + vr
    if vr in LONG_VRS:
        return out + struct.pack("<HI", 0, length)
    return out + struct.pack("<H", length)


def element(group, element_, vr, value):
    if len(value) % 2:
        value += b"\0" if vr in (b"UI", b"OB", b"UN") else b" "
    return header(group, element_, vr, len(value)) + value


def us(group, element_, value):
    return element(group, element_, b"US", struct.pack("<H", value))


def item(length):
    return struct.pack("<HHI", 0xFFFE, 0xE000, length)


def delimiter(element_):
    return struct.pack("<HHI", 0xFFFE, element_, 0)


def nested(depth, defined):
    parts = []
    if defined:
        for level in range(depth, 0, -1):
            inner = 20 * (level - 1)
            parts.append(header(0x0040, 0x0275, b"SQ", 8 + inner) + item(inner))
        return b"".join(parts)
    parts.append((header(0x0040, 0x0275, b"SQ", 0xFFFFFFFF) + item(0xFFFFFFFF)) * depth)
    parts.append((delimiter(0xE00D) + delimiter(0xE0DD)) * depth)
    return b"".join(parts)


def meta(transfer_syntax):
    body = (element(0x0002, 0x0001, b"OB", b"\0\1")
            + element(0x0002, 0x0002, b"UI", b"1.2.840.10008.5.1.4.1.1.2")
            + element(0x0002, 0x0003, b"UI", b"1.2.826.0.1.3680043.9.7.2.1")
            + element(0x0002, 0x0010, b"UI", transfer_syntax))
    return b"\0" * 128 + b"DICM" + element(0x0002, 0x0000, b"UL", struct.pack("<I", len(body))) + body


def image(extra=None, frames=None):
    """A 4 x 4 CT slice; `extra` maps (group, element) to element bytes."""
    elements = {
        (0x0008, 0x0016): element(0x0008, 0x0016, b"UI", b"1.2.840.10008.5.1.4.1.1.2"),
        (0x0008, 0x0018): element(0x0008, 0x0018, b"UI", b"1.2.826.0.1.3680043.9.7.2.2"),
        (0x0008, 0x0060): element(0x0008, 0x0060, b"CS", b"CT"),
        (0x0010, 0x0010): element(0x0010, 0x0010, b"PN", b"Seed^Fuzz"),
        (0x0020, 0x000D): element(0x0020, 0x000D, b"UI", b"1.2.826.0.1.3680043.9.7.2.3"),
        (0x0020, 0x000E): element(0x0020, 0x000E, b"UI", b"1.2.826.0.1.3680043.9.7.2.4"),
        (0x0028, 0x0002): us(0x0028, 0x0002, 1),
        (0x0028, 0x0004): element(0x0028, 0x0004, b"CS", b"MONOCHROME2"),
        (0x0028, 0x0010): us(0x0028, 0x0010, 4),
        (0x0028, 0x0011): us(0x0028, 0x0011, 4),
        (0x0028, 0x0100): us(0x0028, 0x0100, 16),
        (0x0028, 0x0101): us(0x0028, 0x0101, 12),
        (0x0028, 0x0102): us(0x0028, 0x0102, 11),
        (0x0028, 0x0103): us(0x0028, 0x0103, 0),
        (0x7FE0, 0x0010): element(0x7FE0, 0x0010, b"OW", struct.pack("<16H", *range(100, 116))),
    }
    if frames is not None:
        elements[(0x0028, 0x0008)] = element(0x0028, 0x0008, b"IS", frames)
    elements.update(extra or {})
    return b"".join(elements[key] for key in sorted(elements))


def deflated(dataset_parts):
    """Raw deflate of the parts; a part given as an int is that many zero bytes.

    Every part is compressed on its own after a full flush, so one compressed
    megabyte of zeros can be repeated: a bomb costs milliseconds to build."""
    def alone(data, last):
        compressor = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
        return compressor.compress(data) + compressor.flush(zlib.Z_FINISH if last else zlib.Z_FULL_FLUSH)

    out = []
    megabyte = alone(b"\0" * (1 << 20), False)
    for index, part in enumerate(dataset_parts):
        last = index == len(dataset_parts) - 1
        if isinstance(part, int):
            out.append(megabyte * (part >> 20))
            if part & ((1 << 20) - 1) or last:
                out.append(alone(b"\0" * (part & ((1 << 20) - 1)), last))
        else:
            out.append(alone(part, last))
    return meta(b"1.2.840.10008.1.2.1.99") + b"".join(out)


def deflate_bomb(zeros):
    data = image()
    at = data.index(struct.pack("<HH", 0x7FE0, 0x0010))
    return deflated([data[:at], header(0x0042, 0x0011, b"OB", zeros), zeros, data[at:]])


def seeds(small):
    depth = 200 if small else 10000
    explicit = b"1.2.840.10008.1.2.1"
    yield "nesting_defined", meta(explicit) + image({(0x0040, 0x0275): nested(depth, True)})
    yield "nesting_undefined", meta(explicit) + image({(0x0040, 0x0275): nested(depth, False)})
    yield "nesting_deflated", deflated([image({(0x0040, 0x0275): nested(depth, False)})])
    yield "frames_billion", meta(explicit) + image(frames=b"1000000000")
    yield "deflate_bomb", deflate_bomb((1 << 20) if small else (1200 << 20))


def main():
    args = sys.argv[1:]
    small = "--small" in args
    folders = [a for a in args if not a.startswith("--")]
    if len(folders) != 1:
        sys.exit(__doc__)
    os.makedirs(folders[0], exist_ok=True)
    for name, data in seeds(small):
        with open(os.path.join(folders[0], name + ".dcm"), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
