#!/usr/bin/env python3
"""Draws Pinfall's application icon: a ball falling into a field of pins above a row of
multiplier slots, in the game's own colours. Writes the freedesktop hicolor sizes as PNG
and the same drawing as SVG, so every size shows one picture.

    packaging/icons/draw_icon.py packaging/icons

Only the standard library: the drawing is a few shapes with anti-aliased edges."""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZES = [16, 24, 32, 48, 64, 128, 256, 512]

# Colours of the board (assets/ui/layout.json background, slots.json slot and ball colours).
BACKGROUND = (0.055, 0.06, 0.11)
FRAME = (0.16, 0.18, 0.30)
PIN = (0.86, 0.88, 0.96)
GOLD = (1.0, 0.78, 0.1)
GOLD_LIGHT = (1.0, 0.93, 0.62)
SLOTS = [(1.0, 0.18, 0.25), (1.0, 0.455, 0.169), (0.98, 0.88, 0.3), (1.0, 0.455, 0.169),
         (1.0, 0.18, 0.25)]


def shapes():
    """The picture on a unit square, y down: (kind, parameters, colour) in painting order."""
    out = [("rrect", (0.5, 0.5, 0.5, 0.5, 0.19), FRAME),
           ("rrect", (0.5, 0.5, 0.455, 0.455, 0.16), BACKGROUND)]
    rows = [(0.36, 3), (0.50, 4), (0.64, 5)]
    for y, count in rows:
        spacing = 0.15
        x0 = 0.5 - spacing * (count - 1) / 2
        for i in range(count):
            out.append(("circle", (x0 + i * spacing, y, 0.032), PIN))
    slot_w, gap = 0.128, 0.022
    x0 = 0.5 - (len(SLOTS) * slot_w + (len(SLOTS) - 1) * gap) / 2
    for i, colour in enumerate(SLOTS):
        cx = x0 + slot_w / 2 + i * (slot_w + gap)
        out.append(("rrect", (cx, 0.81, slot_w / 2, 0.055, 0.025), colour))
    out.append(("circle", (0.575, 0.20, 0.095), GOLD))
    out.append(("circle", (0.545, 0.17, 0.035), GOLD_LIGHT))
    return out


def distance(kind, p, x, y):
    """Signed distance from (x, y) to the shape's edge, negative inside."""
    if kind == "circle":
        cx, cy, r = p
        return math.hypot(x - cx, y - cy) - r
    cx, cy, hw, hh, r = p
    qx, qy = abs(x - cx) - (hw - r), abs(y - cy) - (hh - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def render(size):
    pixels = bytearray()
    picture = shapes()
    for row in range(size):
        pixels.append(0)  # PNG filter: none
        y = (row + 0.5) / size
        for col in range(size):
            x = (col + 0.5) / size
            r = g = b = a = 0.0
            for kind, p, colour in picture:
                # Coverage from the distance to the edge, one pixel wide.
                cover = min(max(0.5 - distance(kind, p, x, y) * size, 0.0), 1.0)
                if cover <= 0.0:
                    continue
                r = colour[0] * cover + r * (1 - cover)
                g = colour[1] * cover + g * (1 - cover)
                b = colour[2] * cover + b * (1 - cover)
                a = cover + a * (1 - cover)
            # Colours above are premultiplied; PNG wants them straight.
            if a > 0:
                r, g, b = r / a, g / a, b / a
            pixels += bytes(round(min(max(v, 0.0), 1.0) * 255) for v in (r, g, b, a))
    return pixels


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(pixels), 9)) + chunk(b"IEND", b""))


def svg():
    def hexcolour(c):
        return "#" + "".join(f"{round(v * 255):02x}" for v in c)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 1 1">']
    for kind, p, colour in shapes():
        if kind == "circle":
            parts.append(f'<circle cx="{p[0]:.4f}" cy="{p[1]:.4f}" r="{p[2]:.4f}" fill="{hexcolour(colour)}"/>')
        else:
            cx, cy, hw, hh, r = p
            parts.append(f'<rect x="{cx - hw:.4f}" y="{cy - hh:.4f}" width="{2 * hw:.4f}" height="{2 * hh:.4f}" '
                         f'rx="{r:.4f}" fill="{hexcolour(colour)}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        (out / f"pinfall-{size}.png").write_bytes(png(size, render(size)))
    (out / "pinfall.svg").write_text(svg())


if __name__ == "__main__":
    main()
