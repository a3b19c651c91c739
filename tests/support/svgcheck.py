# Checks a picture written by the program: it parses as XML, its marks are counted, its panels
# do not overlap and hold their atoms, and rsvg-convert renders it to a PNG that shows more than
# the background. Prints one "name value" line per finding; exit status 0 when it could check
# everything, 1 when the XML does not parse, 2 when rsvg-convert fails.
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"
# Render at most about this many pixels: decoding is done here in plain Python.
MOST_PIXELS = 60000


def classes(element):
    return element.get("class", "").split()


def panels(root):
    """(rectangle, circles) of every fragment panel."""
    found = []
    for group in root.iter(SVG + "g"):
        if "fragment" not in classes(group):
            continue
        rect = next(r for r in group.iter(SVG + "rect") if "panel" in classes(r))
        box = tuple(float(rect.get(k)) for k in ("x", "y", "width", "height"))
        circles = [c for g in group.iter(SVG + "g") if "atoms" in classes(g) for c in g.iter(SVG + "circle")]
        found.append((box, circles, group))
    return found


def bonds(panel):
    """The bonds drawn in a panel: each one straight subpath of a path in its bonds group."""
    count = 0
    for group in panel.iter(SVG + "g"):
        if "bonds" in classes(group):
            for path in group.iter(SVG + "path"):
                count += path.get("d").count("M")
    return count


def overlapping(boxes):
    count = 0
    for i, (x1, y1, w1, h1) in enumerate(boxes):
        for x2, y2, w2, h2 in boxes[i + 1:]:
            if x1 < x2 + w2 and x2 < x1 + w1 and y1 < y2 + h2 and y2 < y1 + h1:
                count += 1
    return count


def outside(box, circles):
    x, y, w, h = box
    count = 0
    for c in circles:
        cx, cy, r = (float(c.get(k)) for k in ("cx", "cy", "r"))
        if cx - r < x or cx + r > x + w or cy - r < y or cy + r > y + h:
            count += 1
    return count


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def pixels(path):
    """Width, height and the RGBA rows of an 8-bit RGB or RGBA PNG, as rsvg-convert writes them."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6)
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride, rows, previous = width * channels, [], bytearray(width * channels)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = row[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            row[i] = (row[i] + (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]) & 0xFF
        rows.append(row)
        previous = row
    return width, height, channels, rows


def inked(channels, rows):
    """The share of pixels that are neither the background nor the panels' white."""
    total = marked = 0
    for row in rows:
        for i in range(0, len(row), channels):
            total += 1
            r, g, b = row[i], row[i + 1], row[i + 2]
            if not (r == g == b and r >= 0xF0):
                marked += 1
    return marked / max(total, 1)


def main():
    svg, png = sys.argv[1], sys.argv[2]
    try:
        root = ET.parse(svg).getroot()
    except ET.ParseError as error:
        print("xml", error)
        return 1
    found = panels(root)
    print("atoms", sum(len(circles) for _, circles, _ in found))
    print("bonds", sum(bonds(g) for _, _, g in found))
    print("labels", sum(1 for _, _, p in found for g in p.iter(SVG + "g") if "labels" in classes(g)
                        for _ in g.iter(SVG + "text")))
    print("panels", len(found))
    print("overlaps", overlapping([box for box, _, _ in found]))
    print("outside", sum(outside(box, circles) for box, circles, _ in found))
    width, height = float(root.get("width")), float(root.get("height"))
    if not width > 0 or not height > 0:
        print("size", width, height)
        return 1
    zoom = min(1.0, (MOST_PIXELS / (width * height)) ** 0.5)
    render = subprocess.run(["rsvg-convert", "-z", "%.4f" % zoom, "-o", png, svg], capture_output=True, text=True)
    if render.returncode != 0 or render.stderr:
        print("rsvg", render.returncode, render.stderr.strip())
        return 2
    _, _, channels, rows = pixels(png)
    print("inked", "%.3f" % inked(channels, rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
