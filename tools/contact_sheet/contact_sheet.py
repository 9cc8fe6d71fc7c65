#!/usr/bin/env python3
"""Renders every picture of the three image libraries on one sheet, each with its id.

Reads the packaged zip libraries (BUILD/data/<stem>.zip); a library not packaged yet is
packed in memory from assets/ the same way. Pictures are drawn at one pixel per design
unit (SCALE 1) by librsvg's rsvg-convert.

Usage: contact_sheet.py [--build DIR] [--out docs/art/contact-sheet.png]
"""
import argparse
import io
import os
import re
import subprocess
import tempfile
import xml.etree.ElementTree as ET
import zipfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
STEMS = [('LoaderLib', 'locale/en/LoaderLib'), ('ArtLib', 'files/ArtLib'), ('TxtLib', 'locale/en/TxtLib')]
SHEET_W = 1320
BG = '#7f9c63'


def open_library(build, stem):
    z = os.path.join(build, 'data', stem + '.zip')
    if os.path.exists(z):
        return zipfile.ZipFile(z)
    buf = io.BytesIO()
    src = os.path.join(ROOT, 'assets', stem)
    with zipfile.ZipFile(buf, 'w') as out:
        for name in sorted(os.listdir(src)):
            out.write(os.path.join(src, name), name)
    return zipfile.ZipFile(io.BytesIO(buf.getvalue()))


def size_of(data, name):
    if name.endswith('.svg'):
        root = ET.fromstring(data)
        return float(root.get('width')), float(root.get('height'))
    return int.from_bytes(data[16:20], 'big'), int.from_bytes(data[20:24], 'big')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--build', default=os.path.join(ROOT, 'build'))
    ap.add_argument('--out', default=os.path.join(ROOT, 'docs', 'art', 'contact-sheet.png'))
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        items, y = [], 10
        for lib, stem in STEMS:
            z = open_library(args.build, stem)
            entries = ET.fromstring(z.read('library.xml')).findall('entry')
            # tallest first keeps the rows tight
            entries.sort(key=lambda e: (-size_of(z.read(e.get('file')), e.get('file'))[1], e.get('id')))
            items.append('<text x="10" y="%d" font-family="Liberation Sans" font-weight="bold" font-size="22" '
                         'fill="#3b2616">%s (%d)</text>' % (y + 20, lib, len(entries)))
            y += 34
            x, row = 10, 0
            for e in entries:
                name = e.get('file')
                data = z.read(name)
                w, h = size_of(data, name)
                local = '%s_%s' % (lib, name)
                with open(os.path.join(tmp, local), 'wb') as f:
                    f.write(data)
                cell_w = max(w, 7 * len(e.get('id')) * 0.85)
                if x + cell_w > SHEET_W - 10:
                    x, y = 10, y + row + 22
                    row = 0
                items.append('<rect x="%g" y="%g" width="%g" height="%g" fill="#ffffff" opacity="0.15"/>'
                             '<image x="%g" y="%g" width="%g" height="%g" href="%s"/>'
                             '<text x="%g" y="%g" font-family="Liberation Sans" font-size="11" fill="#1c1008">%s</text>'
                             % (x, y, w, h, x, y, w, h, local, x, y + h + 13, e.get('id')))
                x += cell_w + 12
                row = max(row, h)
            y += row + 40
        sheet = os.path.join(tmp, 'sheet.svg')
        with open(sheet, 'w') as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
                    '<rect width="100%%" height="100%%" fill="%s"/>%s</svg>' % (SHEET_W, y, BG, ''.join(items)))
        os.makedirs(os.path.dirname(args.out), exist_ok=True)
        subprocess.run(['rsvg-convert', sheet, '-o', args.out], check=True)
    print(args.out)


if __name__ == '__main__':
    main()
