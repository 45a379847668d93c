#!/usr/bin/python3
"""Checks scaled BMPs against their sources: usage check-scaled.py SOURCE.bmp SCALED.bmp...

Each scaled byte must equal this script's own computation of the area averaging in 1/4096
fixed point (weights truncated per source pixel, the sum truncated to its top byte) and lie at
most 3 below the exact area mean of the source bytes it covers, never above it. The bytes are
read from the files (every byte of a pixel, the fourth of 32 bits included); Pillow must read the
same colours."""
import struct
import sys

import numpy as np
from PIL import Image


def read_bmp(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        sys.exit(f"{path}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    size, width, height, planes, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if compression not in (0, 3) or bits not in (24, 32) or height <= 0:
        sys.exit(f"{path}: {bits} bits, compression {compression}, height {height}: not taken")
    p = bits // 8
    stride = (width * bits + 31) // 32 * 4
    rows = np.frombuffer(data, np.uint8, stride * height, offset).reshape(height, stride)
    # Bottom-up rows, as the files store them.
    pixels = rows[:, : width * p].reshape(height, width, p).astype(np.int64)
    pil = np.asarray(Image.open(path).convert("RGB"))[::-1, :, ::-1]
    if not np.array_equal(pil, pixels[:, :, :3]):
        sys.exit(f"{path}: Pillow reads other colours")
    return pixels


def table(n, m):
    """Per source pixel: the destination pixel, the fixed-point weights (w0, w1 when it spills)
    and the exact shares in units where a destination pixel is n."""
    full = m * 4096 // n
    acc = 0
    c = 0
    rows = []
    for _ in range(n):
        e = acc + m
        if e > n:
            w0, e = (n - acc) * 4096 // n, e - n
            w1 = e * 4096 // n
            rows.append((c, w0, w1, n - acc, e))
            c += 1
        else:
            rows.append((c, full, 0, m, 0))
            if e == n:
                e = 0
                c += 1
        acc = e
    assert c == m
    return rows


def along(values, axis, n, m, weighted):
    """Sums along one axis into m destination pixels, weighted by the fixed-point weights or by
    the exact shares."""
    shape = list(values.shape)
    shape[axis] = m + 1
    out = np.zeros(shape, np.int64)
    for i, (c, w0, w1, a0, a1) in enumerate(table(n, m)):
        first, second = (w0, w1) if weighted else (a0, a1)
        src = np.take(values, i, axis=axis)
        idx = [slice(None)] * values.ndim
        idx[axis] = c
        out[tuple(idx)] += src * first
        idx[axis] = c + 1
        out[tuple(idx)] += src * second
    return np.take(out, range(m), axis=axis)


source = read_bmp(sys.argv[1])
h, w, p = source.shape
for path in sys.argv[2:]:
    scaled = read_bmp(path)
    m_h, m_w, q = scaled.shape
    if q != p:
        sys.exit(f"{path}: {q} bytes a pixel, the source has {p}")
    fixed = along(along(source, 1, w, m_w, True), 0, h, m_h, True) >> 24
    if not np.array_equal(fixed, scaled):
        bad = np.argwhere(fixed != scaled)[0]
        sys.exit(f"{path}: byte {tuple(bad)} is {scaled[tuple(bad)]}, the arithmetic gives {fixed[tuple(bad)]}")
    exact = along(along(source, 1, w, m_w, False), 0, h, m_h, False)  # the mean times w x h
    if np.any(scaled * (w * h) > exact) or np.any((scaled + 3) * (w * h) < exact):
        sys.exit(f"{path}: a byte lies above the exact mean or more than 3 below it")
    low = (exact - scaled * (w * h)).max() / (w * h)
    print(f"{path}: {m_w} x {m_h}, every byte as computed, at most {low:.3f} below the mean")
