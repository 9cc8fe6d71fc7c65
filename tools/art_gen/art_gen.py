#!/usr/bin/env python3
"""Writes the regular pictures of the three image libraries as SVG, and each library.xml.

Buttons (all four faces), titles and panels with their masks, stars, arrows, points,
squares, trees and grass come from a few templates and the tables below. Unique pictures
(engine, wagon, backgrounds, particles, loader art) are hand-drawn SVG files kept beside
the generated ones; the tables only list them for library.xml.

Text is converted to outlines from the packaged display face, so no picture needs a font
at run time.

Usage: art_gen.py [--check]   (--check: compare with the committed files, change nothing)
Needs python3-fonttools.
"""
import base64
import math
import os
import random
import re
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))
FONT = os.path.join(ROOT, 'data', 'fonts', 'Comfortaa-Bold.ttf')
LIBS = {
    'LoaderLib': 'assets/locale/en/LoaderLib',
    'ArtLib': 'assets/files/ArtLib',
    'TxtLib': 'assets/locale/en/TxtLib',
}

GOLD, BROWN = '#ffd361', '#3b2616'
WOOD, GRAIN, EDGE = '#b8793f', '#8a5528', '#5e3818'
PARCH, PARCH_SHADE = '#f3e3b5', '#dcc48a'
FACES = ('out', 'over', 'down', 'disable')


def fmt(v):
    s = '%.2f' % v
    return s.rstrip('0').rstrip('.') if '.' in s else s


# ------------------------------------------------------------------ text outlines

class Face:
    def __init__(self, path):
        self.font = TTFont(path)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.upem = self.font['head'].unitsPerEm
        self.hmtx = self.font['hmtx']
        self.kern = self._kerning()
        os2 = self.font['OS/2']
        self.cap = getattr(os2, 'sCapHeight', 0) or 700

    def _kerning(self):
        # pair adjustments of the first GPOS pair lookup, format 1 only (enough for this face's pairs)
        pairs = {}
        if 'GPOS' not in self.font:
            return pairs
        for lookup in self.font['GPOS'].table.LookupList.Lookup:
            for sub in lookup.SubTable:
                if getattr(sub, 'ExtSubTable', None) is not None:
                    sub = sub.ExtSubTable
                if lookup.LookupType not in (2, 9) or getattr(sub, 'Format', 0) != 1:
                    continue
                cov = sub.Coverage.glyphs
                for i, ps in enumerate(sub.PairSet):
                    for rec in ps.PairValueRecord:
                        v = getattr(rec.Value1, 'XAdvance', 0) if rec.Value1 else 0
                        if v:
                            pairs[(cov[i], rec.SecondGlyph)] = v
        return pairs

    def width(self, text, size):
        return self._layout(text, size)[1]

    def _layout(self, text, size):
        s = size / self.upem
        x, prev, out = 0.0, None, []
        for ch in text:
            g = self.cmap.get(ord(ch))
            if g is None:
                raise ValueError('glyph missing for %r' % ch)
            if prev is not None:
                x += self.kern.get((prev, g), 0) * s
            out.append((g, x))
            x += self.hmtx[g][0] * s
            prev = g
        return out, x

    def path(self, text, size, x0, baseline):
        """SVG path data of the text with its left end at x0 on the baseline."""
        s = size / self.upem
        placed, _ = self._layout(text, size)
        parts = []
        for g, x in placed:
            pen = SVGPathPen(self.glyphs)
            tp = TransformPen(pen, (s, 0, 0, -s, x0 + x, baseline))
            self.glyphs[g].draw(tp)
            d = pen.getCommands()
            if d:
                parts.append(d)
        return ' '.join(parts)

    def fit(self, text, max_w, max_h):
        """Largest size at which the text's width and cap height fit the box."""
        size = max_h * self.upem / self.cap
        w = self.width(text, size)
        if w > max_w:
            size *= max_w / w
        return size


_FACE = None


def face():
    global _FACE
    if _FACE is None:
        _FACE = Face(FONT)
    return _FACE


def text_path(text, box_w, box_h, cx, cy, stroke, fill=GOLD, max_size=None, extra=''):
    f = face()
    size = f.fit(text, box_w - 2 * stroke, box_h - 2 * stroke)
    if max_size:
        size = min(size, max_size)
    w = f.width(text, size)
    cap = f.cap * size / f.upem
    d = f.path(text, size, cx - w / 2, cy + cap / 2)
    return ('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" '
            'paint-order="stroke" %s/>' % (d, fill, BROWN, fmt(stroke), extra))


# ------------------------------------------------------------------ svg helpers

def svg(w, h, body, defs=''):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n'
            '%s%s</svg>\n' % (fmt(w), fmt(h), fmt(w), fmt(h),
                              ('<defs>%s</defs>\n' % defs) if defs else '', body))


def picture_of_its_own(body, defs, x, y, w, h):
    """`body` as an embedded picture covering x, y, w, h of the drawing's units.

    A renderer runs a filter through several layers as large as the whole drawing (a
    screen-sized background at screen scale: about 60 MB at once); inside an embedded
    picture the layers are only as large as the picture.
    """
    inner = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%s %s %s %s">'
             '<defs>%s</defs>%s</svg>' % (fmt(w), fmt(h), fmt(x), fmt(y), fmt(w), fmt(h), defs, body))
    return '<image x="%s" y="%s" width="%s" height="%s" href="data:image/svg+xml;base64,%s"/>' % (
        fmt(x), fmt(y), fmt(w), fmt(h), base64.b64encode(inner.encode('utf-8')).decode('ascii'))


def shadow_filter(fid='sh', dy=3, blur=2.5, alpha=0.35):
    return ('<filter id="%s" x="-20%%" y="-20%%" width="140%%" height="150%%">'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="%s"/><feOffset dy="%s" result="b"/>'
            '<feFlood flood-color="%s" flood-opacity="%s"/><feComposite in2="b" operator="in"/>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
            % (fid, fmt(blur), fmt(dy), BROWN, fmt(alpha)))


def wood_grain(x, y, w, h, rng, color=GRAIN, n=None, opacity=0.45):
    """A few soft grain lines along a plank."""
    n = n or max(2, int(h / 9))
    out = []
    for i in range(n):
        yy = y + h * (i + 0.5 + rng.uniform(-0.25, 0.25)) / n
        a = rng.uniform(-1.5, 1.5)
        out.append('<path d="M%s %s C%s %s %s %s %s %s" stroke="%s" stroke-width="%s" fill="none" '
                   'stroke-linecap="round" opacity="%s"/>' % (
                       fmt(x + 6), fmt(yy), fmt(x + w * 0.35), fmt(yy + a * 2), fmt(x + w * 0.65),
                       fmt(yy - a * 2), fmt(x + w - 6), fmt(yy + a), color, fmt(rng.uniform(1, 1.8)),
                       fmt(opacity)))
    return ''.join(out)


# ------------------------------------------------------------------ templates

def button_faces(entry):
    """Wooden plank with a gold caption; out, over, down, disable of one size."""
    eid, w, h, caption = entry['id'], entry['w'], entry['h'], entry.get('text')
    icon = entry.get('icon')
    faces = entry.get('faces', FACES)
    out = {}
    for fc in faces:
        rng = random.Random(eid)
        inset, r = 3, min(14, h / 3.2)
        bw, bh = w - 2 * inset, h - 2 * inset - 3
        dy = 2 if fc == 'down' else 0
        body_col = {'out': WOOD, 'over': '#cf8f50', 'down': '#9c6431', 'disable': '#a38f7c'}[fc]
        grain = GRAIN if fc != 'disable' else '#857565'
        defs = shadow_filter() + (
            '<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#ffffff" stop-opacity="0.28"/>'
            '<stop offset="0.5" stop-color="#ffffff" stop-opacity="0"/>'
            '<stop offset="1" stop-color="#000000" stop-opacity="0.18"/></linearGradient>')
        body = ['<g filter="url(#sh)">',
                '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="3.5"/>'
                % (inset, inset + dy, fmt(bw), fmt(bh), fmt(r), body_col, BROWN), '</g>']
        body.append('<clipPath id="c"><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/></clipPath>'
                    % (inset, inset + dy, fmt(bw), fmt(bh), fmt(r)))
        body.append('<g clip-path="url(#c)">%s<rect x="%s" y="%s" width="%s" height="%s" fill="url(#g)"/></g>'
                    % (wood_grain(inset, inset + dy, bw, bh, rng, grain), inset, inset + dy, fmt(bw), fmt(bh)))
        if fc == 'over':
            body.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="none" stroke="%s" stroke-width="1.6"/>'
                        % (inset + 3, inset + 3, fmt(bw - 6), fmt(bh - 6), fmt(max(2, r - 3)), GOLD))
        # nail heads at the ends of the plank
        for nx in (inset + 9, w - inset - 9):
            if w > 80:
                body.append('<circle cx="%s" cy="%s" r="2.2" fill="%s" opacity="0.8"/>'
                            % (fmt(nx), fmt(inset + dy + bh / 2), EDGE))
        cx, cy = w / 2, inset + dy + bh / 2
        left = entry.get('text_left', 0)
        alpha = ' opacity="0.5"' if fc == 'disable' else ''
        fill = GOLD if fc != 'disable' else '#e8d7a8'
        if caption:
            pad = 20 if w > 80 else 8
            body.append(text_path(caption, bw - 2 * pad - left, bh * 0.62, cx + left / 2, cy, 3.0,
                                  fill=fill, extra=alpha))
        if icon:
            body.append(ICONS[icon](cx, cy, min(bw, bh) * 0.55, fill, alpha))
        out['%s_%s' % (eid, fc)] = svg(w, h, ''.join(body), defs)
    return out


def _tri(cx, cy, s, fill, alpha, up):
    k = -1 if up else 1
    d = 'M%s %s L%s %s L%s %s Z' % (fmt(cx - s / 2), fmt(cy - k * s / 4), fmt(cx + s / 2), fmt(cy - k * s / 4),
                                     fmt(cx), fmt(cy + k * s / 2.2))
    return '<path d="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round" paint-order="stroke"%s/>' % (
        d, fill, BROWN, alpha)


def _cross(cx, cy, s, fill, alpha):
    h = s / 2.4
    d = 'M%s %s L%s %s M%s %s L%s %s' % (fmt(cx - h), fmt(cy - h), fmt(cx + h), fmt(cy + h),
                                         fmt(cx + h), fmt(cy - h), fmt(cx - h), fmt(cy + h))
    return ('<path d="%s" stroke="%s" stroke-width="8" stroke-linecap="round"%s/>'
            '<path d="%s" stroke="%s" stroke-width="4" stroke-linecap="round"%s/>' % (d, BROWN, alpha, d, fill, alpha))


ICONS = {
    'up': lambda cx, cy, s, f, a: _tri(cx, cy, s, f, a, True),
    'down': lambda cx, cy, s, f, a: _tri(cx, cy, s, f, a, False),
    'cross': _cross,
}


def signboard(w, h, dark, rng, title_pad=0):
    """Board shapes shared by titles and panels: (image body, mask body)."""
    inset = 6
    bw, bh = w - 2 * inset, h - 2 * inset - 4
    r = min(16, bh / 3)
    img, mask = [], []
    mask.append('<rect width="%s" height="%s" fill="#000"/>' % (fmt(w), fmt(h)))
    mask.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#595959" filter="url(#blur)"/>'
                % (inset, inset + 3, fmt(bw), fmt(bh), fmt(r)))
    mask.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#fff"/>'
                % (inset - 1.75, inset - 1.75, fmt(bw + 3.5), fmt(bh + 3.5), fmt(r + 1.75)))
    img.append('<rect width="%s" height="%s" fill="%s"/>' % (fmt(w), fmt(h), BROWN))
    img.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="3.5"/>'
               % (inset, inset, fmt(bw), fmt(bh), fmt(r), EDGE if dark else WOOD, BROWN))
    img.append('<clipPath id="c"><rect x="%s" y="%s" width="%s" height="%s" rx="%s"/></clipPath>'
               % (inset, inset, fmt(bw), fmt(bh), fmt(r)))
    grain = '#4a2c12' if dark else GRAIN
    img.append('<g clip-path="url(#c)">%s</g>' % wood_grain(inset, inset, bw, bh, rng, grain, n=max(3, int(bh / 14))))
    return img, mask, (inset, inset, bw, bh, r)


BLUR = '<filter id="blur" x="-10%" y="-10%" width="120%" height="130%"><feGaussianBlur stdDeviation="2.5"/></filter>'


def title(entry):
    """Gold lettering with a thick brown outline on a small signboard; image and mask."""
    eid, w, h, text = entry['id'], entry['w'], entry['h'], entry['text']
    rng = random.Random(eid)
    board = entry.get('board', True)
    sub = entry.get('sub')
    if board:
        img, mask, (x, y, bw, bh, r) = signboard(w, h, False, rng)
        cx, cy = x + bw / 2, y + bh / 2
        tw, th = bw - 28, bh * 0.62
    else:
        img = ['<rect width="%s" height="%s" fill="%s"/>' % (fmt(w), fmt(h), BROWN)]
        mask = ['<rect width="%s" height="%s" fill="#000"/>' % (fmt(w), fmt(h))]
        cx, cy, tw, th = w / 2, h / 2 - 2, w - 16, h * 0.7
    if sub:
        cy -= h * 0.1
        th *= 0.8
    t = text_path(text, tw, th, cx, cy, 6.0 if th > 45 else 4.5)
    img.append(t)
    # the lettering's shadow and body in the mask: text shows even where no board is
    mt = text_path(text, tw, th, cx, cy, 6.0 if th > 45 else 4.5, fill='#fff').replace(BROWN, '#fff')
    if not board:
        mask.append('<g transform="translate(0 3)" filter="url(#blur)" opacity="0.35">%s</g>' % mt)
    mask.append(mt)
    if sub:
        sy = cy + th * 0.5 + h * 0.14
        st = text_path(sub, tw * 0.7, th * 0.32, cx, sy, 2.5)
        img.append(st)
        mask.append(text_path(sub, tw * 0.7, th * 0.32, cx, sy, 2.5, fill='#fff').replace(BROWN, '#fff'))
    return {eid: svg(w, h, ''.join(img)), eid + '_m': svg(w, h, ''.join(mask), BLUR)}


def panel(entry):
    """Parchment in a wooden frame (light) or a dark wooden window; image and mask."""
    eid, w, h, dark = entry['id'], entry['w'], entry['h'], entry.get('dark', False)
    rng = random.Random(eid)
    if entry.get('sheet'):
        # a sheet of parchment pinned inside another panel: brown text reads on it
        img = ['<rect width="%s" height="%s" fill="%s"/>' % (w, h, BROWN),
               '<rect x="3" y="3" width="%s" height="%s" rx="10" fill="#fbf1d3" stroke="%s" stroke-width="3"/>'
               % (w - 6, h - 9, BROWN)]
        mask = ['<rect width="%s" height="%s" fill="#000"/>' % (w, h),
                '<rect x="3" y="6" width="%s" height="%s" rx="10" fill="#595959" filter="url(#blur)"/>' % (w - 6, h - 9),
                '<rect x="1.5" y="1.5" width="%s" height="%s" rx="11" fill="#fff"/>' % (w - 3, h - 6)]
        return {eid: svg(w, h, ''.join(img)), eid + '_m': svg(w, h, ''.join(mask), BLUR)}
    img, mask, (x, y, bw, bh, r) = signboard(w, h, dark, rng)
    frame = 16 if min(w, h) > 200 else 10
    ix, iy, iw, ih = x + frame, y + frame, bw - 2 * frame, bh - 2 * frame
    if entry.get('inset', True):
        if dark:
            img.append('<rect x="%s" y="%s" width="%s" height="%s" rx="10" fill="#6b4120" stroke="%s" stroke-width="3"/>'
                       % (fmt(ix), fmt(iy), fmt(iw), fmt(ih), BROWN))
            img.append('<clipPath id="ci"><rect x="%s" y="%s" width="%s" height="%s" rx="10"/></clipPath>'
                       % (fmt(ix), fmt(iy), fmt(iw), fmt(ih)))
            img.append('<g clip-path="url(#ci)">%s</g>' % wood_grain(ix, iy, iw, ih, rng, '#4a2c12',
                                                                      n=max(4, int(ih / 22)), opacity=0.35))
        else:
            img.append('<defs><radialGradient id="p" cx="0.5" cy="0.45" r="0.75">'
                       '<stop offset="0.55" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
                       '</radialGradient></defs>' % (PARCH, PARCH_SHADE))
            img.append('<rect x="%s" y="%s" width="%s" height="%s" rx="10" fill="url(#p)" stroke="%s" stroke-width="3"/>'
                       % (fmt(ix), fmt(iy), fmt(iw), fmt(ih), BROWN))
    # corner nails
    for nx, ny in ((x + frame / 2 + 1, y + frame / 2 + 1), (x + bw - frame / 2 - 1, y + frame / 2 + 1),
                   (x + frame / 2 + 1, y + bh - frame / 2 - 1), (x + bw - frame / 2 - 1, y + bh - frame / 2 - 1)):
        img.append('<circle cx="%s" cy="%s" r="3" fill="%s"/><circle cx="%s" cy="%s" r="1.2" fill="#d9a66e"/>'
                   % (fmt(nx), fmt(ny), BROWN, fmt(nx - 0.6), fmt(ny - 0.6)))
    return {eid: svg(w, h, ''.join(img)), eid + '_m': svg(w, h, ''.join(mask), BLUR)}


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rr = ro if i % 2 == 0 else ri
        pts.append('%s,%s' % (fmt(cx + rr * math.cos(a)), fmt(cy + rr * math.sin(a))))
    return ' '.join(pts)


STAR_COL = {'gold': ('#ffd361', '#f0a830'), 'silver': ('#e4e4e4', '#a9a9a9'), 'bronze': ('#d99a5b', '#a5652d')}


def star_shape(cx, cy, ro, kind, stroke, opacity=1.0):
    hi, lo = STAR_COL[kind]
    gid = 'g%s%d%d' % (kind, int(cx), int(cy))
    return ('<defs><linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></linearGradient></defs>'
            '<polygon points="%s" fill="url(#%s)" stroke="%s" stroke-width="%s" stroke-linejoin="round" opacity="%s"/>'
            '<polygon points="%s" fill="#fff" opacity="%s"/>' % (
                gid, hi, lo, star_points(cx, cy, ro, ro * 0.48), gid, BROWN, fmt(stroke), fmt(opacity),
                star_points(cx - ro * 0.12, cy - ro * 0.15, ro * 0.35, ro * 0.16), fmt(0.35 * opacity)))


def star(entry):
    w = entry['w']
    sw = 3 if w > 30 else 1.6
    return {entry['id']: svg(w, w, star_shape(w / 2, w / 2 + w * 0.04, w / 2 - sw, entry['kind'], sw,
                                              entry.get('opacity', 1.0)))}


def stars_badge(entry):
    w, h, n = entry['w'], entry['h'], entry['n']
    ro = 12 if n < 3 else 11
    body = []
    for i in range(n):
        cx = ro + 1 + i * (w - 2 * ro - 2) / max(1, n - 1) if n > 1 else w / 2
        cy = h / 2 + (6 if n == 3 and i != 1 else 0) - (3 if n == 3 and i == 1 else 0)
        body.append(star_shape(cx, cy + 1, ro, 'gold', 2))
    return {entry['id']: svg(w, h, ''.join(body))}


def arrow(entry):
    """Page arrow: a wooden arrow sign pointing left or right, four faces."""
    eid, w, h, left = entry['id'], entry['w'], entry['h'], entry['dir'] == 'left'
    out = {}
    for fc in FACES:
        dy = 2 if fc == 'down' else 0
        col = {'out': WOOD, 'over': '#cf8f50', 'down': '#9c6431', 'disable': '#a38f7c'}[fc]
        op = ' opacity="0.55"' if fc == 'disable' else ''
        m = 5
        pts = [(w - m, h / 2), (w * 0.42, m), (w * 0.42, h * 0.3), (m, h * 0.3), (m, h * 0.7),
               (w * 0.42, h * 0.7), (w * 0.42, h - m - 3)]
        if left:
            pts = [(w - x, y) for x, y in pts]
        d = 'M' + ' L'.join('%s %s' % (fmt(x), fmt(y + dy)) for x, y in pts) + ' Z'
        body = '<g filter="url(#sh)"%s><path d="%s" fill="%s" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/></g>' % (
            op, d, col, BROWN)
        if fc == 'over':
            body += '<path d="%s" fill="none" stroke="%s" stroke-width="1.5" transform="translate(%s %s) scale(0.8)"/>' % (
                d, GOLD, fmt(w * 0.1), fmt(h * 0.1))
        out['%s_%s' % (eid, fc)] = svg(w, h, body, shadow_filter())
    return out


def point(entry):
    """Page point: a round brass stud, three faces."""
    eid, w = entry['id'], entry['w']
    out = {}
    cols = {'out': ('#c89a5a', EDGE), 'over': (GOLD, '#f0a830'), 'disable': ('#8a7a6a', '#5a4a3a')}
    for fc in ('out', 'over', 'disable'):
        hi, lo = cols[fc]
        r = w / 2 - 3
        body = ('<defs><radialGradient id="r" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="%s"/>'
                '<stop offset="1" stop-color="%s"/></radialGradient></defs>'
                '<circle cx="%s" cy="%s" r="%s" fill="url(#r)" stroke="%s" stroke-width="3"/>' % (
                    hi, lo, fmt(w / 2), fmt(w / 2), fmt(r), BROWN))
        out['%s_%s' % (eid, fc)] = svg(w, w, body)
    return out


def square(entry):
    """Signal square: a lamp in a dark frame, or the soft glow behind it."""
    eid, w, col = entry['id'], entry['w'], entry['color']
    if entry.get('glow'):
        body = ('<defs><radialGradient id="r"><stop offset="0.35" stop-color="#fff6c8" stop-opacity="0.95"/>'
                '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient></defs>'
                '<rect width="%s" height="%s" rx="%s" fill="url(#r)"/>' % (GOLD, w, w, fmt(w / 3)))
    else:
        body = ('<defs><radialGradient id="r" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="#ffffff" '
                'stop-opacity="0.6"/><stop offset="0.45" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
                '</radialGradient></defs><rect x="1.5" y="1.5" width="%s" height="%s" rx="4" fill="url(#r)" '
                'stroke="#202020" stroke-width="3"/>' % (col, col, fmt(w - 3), fmt(w - 3)))
    return {eid: svg(w, w, body)}


TREE_GREENS = [('#5f9e3a', '#7fbf4a', '#3d7028'), ('#4e8f36', '#6fae45', '#2f5f22'),
               ('#6aa63e', '#8cc654', '#44772b')]


def tree(entry):
    """Round crowns from above in two or three greens with a darker shade crescent."""
    eid, w = entry['id'], entry['w']
    rng = random.Random(eid)
    base, light, dark = TREE_GREENS[entry.get('green', 0)]
    c = w / 2
    body = ['<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.35"/>'
            % (fmt(c + w * 0.06), fmt(c + w * 0.08), fmt(w * 0.42), fmt(w * 0.4), BROWN)]
    lobes = entry.get('lobes', 1)
    R = w * (0.4 if lobes == 1 else 0.3)
    centers = [(c, c)] if lobes == 1 else [
        (c + w * 0.14 * math.cos(2 * math.pi * k / lobes + rng.uniform(0, 0.4)),
         c + w * 0.14 * math.sin(2 * math.pi * k / lobes + rng.uniform(0, 0.4))) for k in range(lobes)]
    for x, y in centers:
        body.append('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="2.5"/>'
                    % (fmt(x), fmt(y), fmt(R), dark, BROWN))
    for x, y in centers:
        body.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(x - R * 0.1), fmt(y - R * 0.12),
                                                                      fmt(R * 0.86), base))
    for x, y in centers:
        body.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (fmt(x - R * 0.3), fmt(y - R * 0.32),
                                                                      fmt(R * 0.42), light))
    if entry.get('fruit'):
        for _ in range(5):
            a, rr = rng.uniform(0, 6.28), rng.uniform(0.1, 0.55) * R
            body.append('<circle cx="%s" cy="%s" r="%s" fill="#e0342b" stroke="%s" stroke-width="0.8"/>'
                        % (fmt(c + rr * math.cos(a)), fmt(c + rr * math.sin(a)), fmt(w * 0.035), BROWN))
    return {eid: svg(w, w, ''.join(body))}


def grass(entry):
    """Small, low-contrast tufts."""
    eid, w, h = entry['id'], entry['w'], entry['h']
    rng = random.Random(eid)
    body = []
    for k in range(entry.get('blades', 7)):
        x = w * (0.15 + 0.7 * rng.random())
        top = h * rng.uniform(0.05, 0.4)
        lean = rng.uniform(-w * 0.18, w * 0.18)
        col = rng.choice(['#5a8a32', '#4c7a2c', '#6e9a3a', '#7ea844'])
        body.append('<path d="M%s %s Q%s %s %s %s Q%s %s %s %s Z" fill="%s"/>' % (
            fmt(x - 2.5), fmt(h - 2), fmt(x + lean * 0.3), fmt(h * 0.6), fmt(x + lean), fmt(top),
            fmt(x + lean * 0.4), fmt(h * 0.6), fmt(x + 2.5), fmt(h - 2), col))
    if entry.get('flowers'):
        for _ in range(entry['flowers']):
            body.append('<circle cx="%s" cy="%s" r="1.8" fill="%s"/>' % (
                fmt(w * rng.uniform(0.2, 0.8)), fmt(h * rng.uniform(0.2, 0.5)), rng.choice(['#f3e3b5', GOLD])))
    return {eid: svg(w, h, ''.join(body))}


def plain(entry):
    return {entry['id']: svg(entry['w'], entry['h'], entry['body'], entry.get('defs', ''))}


def slider_mask(entry):
    """Shows the menu background beside the level sheet and hides it over the sheet. The fades
    lie inside [x0, x1], so that the neighbouring sheet's tiles, which begin just past x1 on a
    4:3 screen, are covered whole."""
    w, h = entry['w'], entry['h']
    x0, x1, f = entry['x0'], entry['x1'], 12
    defs = ('<linearGradient id="l" x1="0" x2="1"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#000"/></linearGradient>'
            '<linearGradient id="r" x1="0" x2="1"><stop offset="0" stop-color="#000"/><stop offset="1" stop-color="#fff"/></linearGradient>')
    body = ('<rect width="%s" height="%s" fill="#fff"/><rect x="%s" width="%s" height="%s" fill="#000"/>'
            '<rect x="%s" width="%s" height="%s" fill="url(#l)"/><rect x="%s" width="%s" height="%s" fill="url(#r)"/>'
            % (w, h, x0 + f, x1 - x0 - 2 * f, h, x0, f, h, x1 - f, f, h))
    return {entry['id']: svg(w, h, body, defs)}


def input_back(entry):
    w, h = entry['w'], entry['h']
    body = ('<rect x="2" y="2" width="%s" height="%s" rx="10" fill="#fbf1d3" stroke="%s" stroke-width="3"/>'
            '<rect x="6" y="6" width="%s" height="5" rx="2.5" fill="%s" opacity="0.25"/>'
            % (w - 4, h - 4, BROWN, w - 12, PARCH_SHADE))
    return {entry['id']: svg(w, h, body)}


def slider_knob(entry):
    w, h, fc = entry['w'], entry['h'], entry['face']
    col = WOOD if fc == 'out' else '#cf8f50'
    rim = ('<rect x="5" y="5" width="%s" height="%s" rx="4" fill="none" stroke="%s" stroke-width="1.5"/>'
           % (w - 10, h - 13, GOLD)) if fc == 'over' else ''
    body = ('<g filter="url(#sh)"><rect x="2" y="2" width="%s" height="%s" rx="7" fill="%s" stroke="%s" stroke-width="3"/></g>'
            '<path d="M%s 10 V%s M%s 10 V%s" stroke="%s" stroke-width="2" stroke-linecap="round" opacity="0.6"/>%s'
            % (w - 4, h - 7, col, BROWN, fmt(w / 2 - 3), h - 12, fmt(w / 2 + 3), h - 12, EDGE, rim))
    return {entry['id']: svg(w, h, body, shadow_filter())}


def slider_track(entry):
    w, h = entry['w'], entry['h']
    body = ('<rect x="2" y="%s" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="3"/>'
            '<rect x="6" y="%s" width="%s" height="3" rx="1.5" fill="#000" opacity="0.25"/>'
            % (fmt(h / 2 - 6), w - 4, 12, 6, '#6b4120', BROWN, fmt(h / 2 - 3), w - 12))
    return {entry['id']: svg(w, h, body)}


def circle(entry):
    w = entry['w']
    return {entry['id']: svg(w, w, '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="2"/>'
                             % (fmt(w / 2), fmt(w / 2), fmt(w / 2 - 1.5), GOLD, BROWN))}


def hg_part(entry):
    """High-score scroll parts: up and down buttons and the thumb, two faces."""
    out = {}
    for fc in ('out', 'over'):
        w, h = entry['w'], entry['h']
        col = WOOD if fc == 'out' else '#cf8f50'
        body = '<rect x="2" y="2" width="%s" height="%s" rx="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (
            w - 4, h - 4, fmt(min(w, h) / 2 - 2), col, BROWN)
        if entry.get('icon'):
            body += ICONS[entry['icon']](w / 2, h / 2, min(w, h) * 0.5, GOLD, '')
        out['%s_%s' % (entry['id'], fc)] = svg(w, h, body)
    return out


def podium(entry):
    """Winners' podium for one, two or three places.

    The high-score window lays the podium at x 59 of its table view and centres each
    place's label (a box 110 wide) at label x + 55, first place leftmost; each step stands
    under its label, which covers rows 54-96 of the picture, with its star on top of the step
    and its number under the score.
    """
    w, h, n = entry['w'], entry['h'], entry['n']
    labels = {1: [201], 2: [112, 291], 3: [63, 201, 339]}[n]
    tops = [26, 38, 50]
    sw = 104
    body = []
    for i, lx in enumerate(labels):
        place, cx = i + 1, lx + 55 - 59
        x, y = cx - sw / 2, tops[i]
        body.append('<rect x="%s" y="%s" width="%s" height="%s" rx="6" fill="%s" stroke="%s" stroke-width="3"/>'
                    % (fmt(x), fmt(y), fmt(sw), fmt(h - 3 - y), WOOD, BROWN))
        kind = {1: 'gold', 2: 'silver', 3: 'bronze'}[place]
        body.append(star_shape(cx, y - 11, 12, kind, 2))
        body.append(text_path(str(place), 20, 16, cx, h - 13, 2.5))
    return {entry['id']: svg(w, h, ''.join(body))}


def pointer(entry):
    """Tutorial pointer: a bold curved arrow aiming down-left or down-right at a tap target."""
    w, h = entry['w'], entry['h']
    flip = entry.get('flip', False)
    d = 'M%s %s C%s %s %s %s %s %s' % (fmt(w * 0.85), fmt(h * 0.1), fmt(w * 0.8), fmt(h * 0.55),
                                       fmt(w * 0.55), fmt(h * 0.72), fmt(w * 0.3), fmt(h * 0.72))
    head = 'M%s %s L%s %s L%s %s Z' % (fmt(w * 0.08), fmt(h * 0.72), fmt(w * 0.34), fmt(h * 0.5),
                                      fmt(w * 0.34), fmt(h * 0.94))
    g = ('<path d="%s" fill="none" stroke="%s" stroke-width="11" stroke-linecap="round"/>'
         '<path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>'
         '<path d="%s" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
         '<path d="%s" fill="%s"/>' % (d, BROWN, head, GOLD, BROWN, d, GOLD, head, GOLD))
    if flip:
        g = '<g transform="translate(%s 0) scale(-1 1)">%s</g>' % (fmt(w), g)
    return {entry['id']: svg(w, h, '<g filter="url(#sh)">%s</g>' % g, shadow_filter())}


def play_icon(entry):
    w = entry['w']
    c = w / 2
    body = ('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="3"/>'
            '<path d="M%s %s L%s %s L%s %s Z" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>'
            % (fmt(c), fmt(c), fmt(c - 2), '#39c54a', BROWN, fmt(c - 5), fmt(c - 8), fmt(c + 9), fmt(c),
               fmt(c - 5), fmt(c + 8), '#fff', BROWN))
    return {entry['id']: svg(w, w, body)}


def loader_piece(entry):
    """Progress-bar frame and its three fill pieces."""
    w, h, part = entry['w'], entry['h'], entry['part']
    if part == 'border':
        body = ('<path fill-rule="evenodd" d="M8 1 H%s A7 7 0 0 1 %s 8 V%s A7 7 0 0 1 %s %s H8 A7 7 0 0 1 1 %s V8 A7 7 0 0 1 8 1 Z '
                'M22 9 V31 H%s V9 Z" fill="%s" stroke="%s" stroke-width="2.5"/>'
                % (w - 8, w - 1, h - 8, w - 8, h - 1, h - 8, w - 22, WOOD, BROWN))
        rng = random.Random('border')
        body += wood_grain(2, 2, w - 4, 6, rng, GRAIN, n=1) + wood_grain(2, h - 8, w - 4, 6, rng, GRAIN, n=1)
        body += '<rect x="21" y="8" width="%s" height="24" fill="none" stroke="%s" stroke-width="2"/>' % (w - 42, BROWN)
        return {entry['id']: svg(w, h, body)}
    grad = ('<linearGradient id="f" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffe79a"/>'
            '<stop offset="0.5" stop-color="%s"/><stop offset="1" stop-color="#e0a030"/></linearGradient>' % GOLD)
    if part == 'middle':
        body = '<rect width="%s" height="%s" fill="url(#f)"/>' % (w, h)
    elif part == 'left':
        body = '<path d="M%s 0 A%s %s 0 0 0 %s %s H%s V0 Z" fill="url(#f)"/>' % (
            fmt(h / 2), fmt(h / 2), fmt(h / 2), fmt(h / 2), h, w)
    else:
        body = '<path d="M0 0 H%s A%s %s 0 0 1 %s %s H0 Z" fill="url(#f)"/>' % (
            fmt(w - h / 2), fmt(h / 2), fmt(h / 2), fmt(w - h / 2), h)
    return {entry['id']: svg(w, h, body, grad)}


def tile(entry):
    """Level tile: a dark wooden plaque that the number and the stars sit on, four faces."""
    w = entry['w']
    out = {}
    for fc in FACES:
        rng = random.Random(entry['id'])
        dy = 2 if fc == 'down' else 0
        col = {'out': '#6b4120', 'over': '#7d4d27', 'down': '#5a3618', 'disable': '#4f4540'}[fc]
        inner = {'out': '#5a3618', 'over': '#6b4120', 'down': '#4a2c12', 'disable': '#433a35'}[fc]
        body = ['<g filter="url(#sh)"><rect x="4" y="%s" width="%s" height="%s" rx="14" fill="%s" stroke="%s" stroke-width="4"/></g>'
                % (4 + dy, w - 8, w - 11, col, BROWN),
                '<clipPath id="c"><rect x="4" y="%s" width="%s" height="%s" rx="14"/></clipPath>' % (4 + dy, w - 8, w - 11),
                '<g clip-path="url(#c)">%s</g>' % wood_grain(4, 4 + dy, w - 8, w - 11, rng, '#3f240e', n=6, opacity=0.5),
                '<rect x="16" y="%s" width="%s" height="%s" rx="9" fill="%s" stroke="%s" stroke-width="2" opacity="0.9"/>'
                % (36 + dy, w - 32, w - 56, inner, '#2e1c0e')]
        if fc == 'over':
            body.append('<rect x="8" y="8" width="%s" height="%s" rx="11" fill="none" stroke="%s" stroke-width="2"/>'
                        % (w - 16, w - 19, GOLD))
        for nx in (12, w - 12):
            body.append('<circle cx="%s" cy="%s" r="2.4" fill="#c89a5a" stroke="%s" stroke-width="1"/>' % (nx, 14 + dy, BROWN))
        out['%s_%s' % (entry['id'], fc)] = svg(w, w, ''.join(body), shadow_filter())
    return out


def mochi(entry):
    """A round close button with a cross, four faces."""
    out = {}
    w = entry['w']
    for fc in FACES:
        col = {'out': '#c8402e', 'over': '#e0584a', 'down': '#a03020', 'disable': '#9a8a80'}[fc]
        dy = 1.5 if fc == 'down' else 0
        body = '<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="3"/>%s' % (
            fmt(w / 2), fmt(w / 2 + dy), fmt(w / 2 - 3), col, BROWN,
            _cross(w / 2, w / 2 + dy, w * 0.5, '#fff', ' opacity="0.5"' if fc == 'disable' else ''))
        out['%s_%s' % (entry['id'], fc)] = svg(w, w, body)
    return out


def _track(d, width):
    """Dark rails with sleepers along one path."""
    return ('<path d="%s" fill="none" stroke="#7a5a3a" stroke-width="%s" stroke-dasharray="4 6" opacity="0.9"/>'
            '<path d="%s" fill="none" stroke="#303030" stroke-width="%s"/>'
            '<path d="%s" fill="none" stroke="#8a8a80" stroke-width="%s"/>' % (
                d, fmt(width + 8), d, fmt(width), d, fmt(width - 5)))


def _toy_train(x, y, angle, colors):
    parts = ['<g transform="translate(%s %s) rotate(%s)">' % (fmt(x), fmt(y), fmt(angle))]
    parts.append('<rect x="-40" y="-16" width="80" height="32" rx="8" fill="%s" stroke="%s" stroke-width="3.5"/>'
                 '<rect x="-36" y="-12" width="26" height="24" rx="4" fill="#8f2a1e" opacity="0.6"/>'
                 '<rect x="-6" y="-10" width="40" height="20" rx="10" fill="#4a4a4a" stroke="%s" stroke-width="2"/>'
                 '<circle cx="22" cy="0" r="5.5" fill="#202020"/>' % (colors[0], BROWN, BROWN))
    for k, c in enumerate(colors[1:]):
        cx = -96 - k * 100
        parts.append('<rect x="%s" y="-16" width="94" height="32" rx="6" fill="%s" stroke="%s" stroke-width="3.5"/>'
                     '<path d="M%s 0 H%s" stroke="%s" stroke-width="2.5" opacity="0.5"/>'
                     % (cx, c, BROWN, cx + 4, cx + 90, BROWN))
    parts.append('</g>')
    return ''.join(parts)


def scene(entry):
    """Landscape from above: grass, paths, trees; with a toy railway loop for the menus."""
    w, h = entry['w'], entry['h']
    rng = random.Random(entry['id'])
    defs = ('<radialGradient id="grass" cx="0.5" cy="0.45" r="0.75"><stop offset="0" stop-color="#6e9a3a"/>'
            '<stop offset="1" stop-color="#3f6b2a"/></radialGradient>')
    body = ['<rect width="%s" height="%s" fill="url(#grass)"/>' % (w, h)]
    for _ in range(int(w * h / 9000)):
        body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="%s"/>' % (
            fmt(rng.uniform(0, w)), fmt(rng.uniform(0, h)), fmt(rng.uniform(20, 70)), fmt(rng.uniform(12, 40)),
            rng.choice(['#7ea844', '#5a8a32', '#4c7a2c']), fmt(rng.uniform(0.12, 0.25))))
    for _ in range(3):
        y0, y1 = rng.uniform(0, h), rng.uniform(0, h)
        body.append('<path d="M-20 %s C%s %s %s %s %s %s" fill="none" stroke="#b89a62" stroke-width="%s" '
                    'stroke-linecap="round" opacity="%s"/>' % (
                        fmt(y0), fmt(w * 0.3), fmt(rng.uniform(0, h)), fmt(w * 0.7), fmt(rng.uniform(0, h)),
                        w + 20, fmt(y1), fmt(rng.uniform(10, 16)), fmt(entry.get('path_opacity', 0.35))))
    for _ in range(int(w * h / 2500)):
        body.append('<circle cx="%s" cy="%s" r="%s" fill="%s" opacity="0.7"/>' % (
            fmt(rng.uniform(0, w)), fmt(rng.uniform(0, h)), fmt(rng.uniform(1, 2.2)),
            rng.choice(['#f3e3b5', '#ffd361', '#e8e8e8', '#7ea844'])))
    if entry.get('rails'):
        cx, cy, rx, ry = w / 2, h * 0.56, w * 0.36, h * 0.36
        d = 'M%s %s A%s %s 0 1 1 %s %s A%s %s 0 1 1 %s %s' % (
            fmt(cx - rx), fmt(cy), fmt(rx), fmt(ry), fmt(cx + rx), fmt(cy), fmt(rx), fmt(ry), fmt(cx - rx), fmt(cy))
        body.append(_track(d, 12))
        body.append(_track('M%s -20 C%s %s %s %s %s %s' % (fmt(w * 0.08), fmt(w * 0.1), fmt(h * 0.3),
                                                            fmt(w * 0.05), fmt(h * 0.5), fmt(cx - rx), fmt(cy)), 12))
        body.append(_toy_train(cx + rx * 0.7, cy + ry * 0.71, -38, ['#c8402e', '#e07a5f', '#f0b0a0']))
        body.append(_toy_train(cx - rx * 0.97, cy + ry * 0.25, 100, ['#2f6db5', '#6b9ad4', '#e8b730']))
    # trees keep to the rims so menus stay calm in the middle
    for _ in range(entry.get('trees', 40)):
        side = rng.random()
        if side < 0.35:
            x, y = rng.uniform(0, w * 0.22), rng.uniform(0, h)
        elif side < 0.7:
            x, y = rng.uniform(w * 0.78, w), rng.uniform(0, h)
        else:
            x, y = rng.uniform(0, w), rng.choice([rng.uniform(-10, h * 0.1), rng.uniform(h * 0.9, h + 10)])
        r = rng.uniform(16, 34)
        base, light, dark = rng.choice(TREE_GREENS)
        body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.3"/>' % (
            fmt(x + r * 0.2), fmt(y + r * 0.25), fmt(r), fmt(r * 0.95), BROWN))
        body.append('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="%s" stroke-width="3"/>' % (
            fmt(x), fmt(y), fmt(r), dark, BROWN))
        body.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/><circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (
            fmt(x - r * 0.1), fmt(y - r * 0.12), fmt(r * 0.85), base, fmt(x - r * 0.32), fmt(y - r * 0.34),
            fmt(r * 0.4), light))
    if entry.get('title'):
        # the lettering fills w/2 x h/5 around (w/2, 3h/10); the box leaves room for the blur
        shadow = ('<g transform="translate(0 4)" opacity="0.45" filter="url(#blur)">%s</g>'
                  % text_path(entry['title'], w * 0.5, h * 0.2, w / 2, h * 0.3, 8, fill=BROWN))
        body.append(picture_of_its_own(shadow, BLUR, w * 0.2, h * 0.1, w * 0.6, h * 0.4))
        body.append(text_path(entry['title'], w * 0.5, h * 0.2, w / 2, h * 0.3, 8))
    return {entry['id']: svg(w, h, ''.join(body), defs)}


TEMPLATES = {
    'button': button_faces, 'title': title, 'panel': panel, 'star': star, 'badge': stars_badge,
    'arrow': arrow, 'point': point, 'square': square, 'tree': tree, 'grass': grass,
    'slider_mask': slider_mask, 'input': input_back, 'knob': slider_knob, 'track': slider_track,
    'circle': circle, 'hg': hg_part, 'podium': podium, 'pointer': pointer, 'play_icon': play_icon,
    'loader': loader_piece, 'mochi': mochi, 'tile': tile, 'scene': scene,
}

# ------------------------------------------------------------------ tables

L, S = (246, 52), (125, 50)


def btn(i, text, size=L, **k):
    return dict(t='button', id=i, w=size[0], h=size[1], text=text, **k)


TXT = [
    dict(t='title', id='title_main_menu', w=480, h=190, text='Tolvaran', sub='keep the trains running', board=False),
    dict(t='title', id='title_intro', w=480, h=190, text='Tolvaran', sub='a railway puzzle', board=False),
    dict(t='title', id='title_results', w=228, h=64, text='Results'),
    dict(t='title', id='title_options', w=268, h=64, text='Options'),
    dict(t='title', id='title_changeplayer', w=430, h=64, text='Change Player'),
    dict(t='title', id='title_newplayer', w=462, h=64, text='New Player'),
    dict(t='title', id='title_howtoplay', w=410, h=64, text='How to Play'),
    dict(t='title', id='title_gamemenu', w=136, h=56, text='Pause'),
    dict(t='title', id='title_select_level', w=404, h=72, text='Select Level'),
    dict(t='title', id='title_difficulty', w=278, h=64, text='Difficulty'),
    dict(t='title', id='high_scores_title', w=330, h=56, text='High Scores'),
    btn('btn_play', 'Play', text_left=30), btn('btn_howtoplay', 'How to Play'),
    btn('btn_highscores', 'High Scores'), btn('btn_options', 'Options'), btn('btn_moregames', 'More Games'),
    btn('btn_change', 'Change Player'), btn('btn_nextlevel', 'Next Level'), btn('btn_submit', 'Submit'),
    btn('btn_delete', 'Delete', S), btn('btn_new', 'New', S), btn('btn_select', 'Select', S),
    dict(t='button', id='btn_up', w=50, h=50, icon='up'), dict(t='button', id='btn_down', w=50, h=50, icon='down'),
    btn('btn_cancel', 'Cancel', S), btn('btn_ok', 'OK', S), btn('btn_menu', 'Menu', (130, 48)),
    btn('btn_close', 'Close'), btn('btn_mainmenu', 'Main Menu'), btn('btn_continue', 'Continue'),
    btn('btn_replay', 'Replay'), btn('btn_select_level', 'Select Level'),
    btn('btn_diff_easy', 'Easy', text_left=40), btn('btn_diff_normal', 'Normal', text_left=56),
    btn('btn_diff_hard', 'Hard', text_left=74),
    btn('btn_all', 'All Time', (125, 44)), btn('btn_day', 'Day', (125, 44)),
    btn('btn_month', 'Month', (125, 44)), btn('btn_week', 'Week', (125, 44)),
    btn('btn_no_thank', 'No, Thanks', faces=FACES[:3]), btn('btn_rate', 'Rate It', faces=FACES[:3]),
    btn('btn_remind', 'Remind Me Later', faces=FACES[:3]),
]

ART = [
    dict(t='panel', id='box_changeplayer', w=400, h=220, sheet=True),
    dict(t='panel', id='wnd_changeplayer', w=628, h=430),
    dict(t='scene', id='bg_game', w=1280, h=600, trees=0, path_opacity=0.22),
    *[dict(t='tree', id='tree_%d' % (i + 1), w=w, lobes=l, green=g, fruit=f) for i, (w, l, g, f) in enumerate([
        (56, 1, 0, False), (64, 3, 1, False), (72, 4, 2, False), (48, 1, 1, False), (80, 5, 0, False),
        (60, 3, 2, True), (44, 1, 2, False), (68, 4, 1, False), (90, 5, 1, False), (52, 3, 0, True),
        (76, 4, 0, False)])],
    *[dict(t='grass', id='grass_%02d' % (i + 1), w=w, h=h, blades=b, flowers=f) for i, (w, h, b, f) in enumerate([
        (24, 16, 6, 0), (30, 18, 8, 0), (20, 14, 5, 0), (34, 20, 9, 2), (26, 16, 7, 0), (40, 20, 10, 3),
        (22, 18, 6, 1)])],
    dict(t='drawn', id='train_1'), dict(t='drawn', id='vagon_1'),
    dict(t='drawn', id='particle_bang'), dict(t='drawn', id='particle_smog'),
    dict(t='square', id='rect_red', w=18, color='#e0342b'), dict(t='square', id='rect_green', w=18, color='#39c54a'),
    dict(t='square', id='rect_blue', w=18, color='#3c8ce0'), dict(t='square', id='rect_glow', w=34, color='', glow=True),
    dict(t='panel', id='wnd_howToPlay', w=678, h=522, dark=True),
    dict(t='pointer', id='instr_arrow_1', w=56, h=48), dict(t='pointer', id='instr_arrow_2', w=56, h=48, flip=True),
    dict(t='input', id='input_back', w=428, h=50),
    dict(t='panel', id='wnd_newplayer', w=552, h=290),
    dict(t='knob', id='slider_out', w=24, h=32, face='out'), dict(t='knob', id='slider_over', w=24, h=32, face='over'),
    dict(t='track', id='sliderback', w=305, h=20),
    dict(t='panel', id='bg_options', w=584, h=360),
    dict(t='panel', id='wnd_results', w=612, h=490, dark=True),
    dict(t='panel', id='wnd_menugame', w=322, h=450, dark=True),
    dict(t='scene', id='bg_main_menu', w=1280, h=600, rails=True, trees=46),
    dict(t='play_icon', id='icon_play', w=32),
    dict(t='point', id='point', w=28),
    dict(t='arrow', id='arrow_left', w=56, h=76, dir='left'), dict(t='arrow', id='arrow_right', w=56, h=76, dir='right'),
    dict(t='tile', id='select_level', w=116),
    dict(t='slider_mask', id='slider_mask_big_m', w=1280, h=600, x0=344, x1=936),
    dict(t='star', id='star_gold_big', w=50, kind='gold'), dict(t='star', id='star_silver_big', w=50, kind='silver'),
    dict(t='star', id='star_bronze_big', w=50, kind='bronze'),
    dict(t='star', id='star_gold_small', w=18, kind='gold'), dict(t='star', id='star_silver_small', w=18, kind='silver'),
    dict(t='star', id='star_bronze_small', w=18, kind='bronze'),
    dict(t='star', id='star_bronze_small_alpha', w=18, kind='bronze', opacity=0.45),
    dict(t='panel', id='bg_difficulty', w=440, h=340),
    dict(t='badge', id='dif_star_easy', w=26, h=26, n=1), dict(t='badge', id='dif_star_normal', w=42, h=26, n=2),
    dict(t='badge', id='dif_star_hard', w=60, h=36, n=3),
    dict(t='mochi', id='mochi_close', w=40),
    dict(t='panel', id='high_scores_bg', w=634, h=590, dark=True),
    dict(t='circle', id='circle', w=14),
    dict(t='hg', id='hg_down', w=28, h=28, icon='down'), dict(t='hg', id='hg_up', w=28, h=28, icon='up'),
    dict(t='hg', id='hg_line', w=16, h=78),
    dict(t='podium', id='hg_place1', w=392, h=120, n=1), dict(t='podium', id='hg_place2', w=392, h=120, n=2),
    dict(t='podium', id='hg_place3', w=392, h=120, n=3),
]

LOADER = [
    dict(t='loader', id='border_loader', w=350, h=40, part='border'),
    dict(t='loader', id='fill_left', w=11, h=22, part='left'),
    dict(t='loader', id='fill_middle', w=4, h=22, part='middle'),
    dict(t='loader', id='fill_right', w=11, h=22, part='right'),
    dict(t='scene', id='game_background', w=1280, h=600, rails=True, trees=46, title='Tolvaran'),
    dict(t='drawn', id='quelbrix_com'),
    dict(t='title', id='loading', w=272, h=64, text='Loading'),
]

TABLES = {'TxtLib': TXT, 'ArtLib': ART, 'LoaderLib': LOADER}

# entries whose id expands to faces
FACE_SETS = {'button': lambda e: e.get('faces', FACES), 'arrow': lambda e: FACES,
             'point': lambda e: ('out', 'over', 'disable'), 'hg': lambda e: ('out', 'over'),
             'mochi': lambda e: FACES, 'tile': lambda e: FACES}


def ids_of(entry):
    t = entry['t']
    if t in FACE_SETS:
        return ['%s_%s' % (entry['id'], f) for f in FACE_SETS[t](entry)]
    if t in ('title', 'panel'):
        return [entry['id'], entry['id'] + '_m']
    return [entry['id']]


_SHAPE = re.compile(r'<(ellipse|circle|rect|path|polygon|polyline|line)\b([^<>]*?)/>')
_ATTR = re.compile(r'\s([a-z-]+)="([^"]*)"')


def paint_opacity(svg):
    """Moves `opacity` of a lone shape with one paint into that paint's own opacity.

    A renderer draws an element with `opacity` into a group of its own and blends the group,
    which at screen scale costs a full-size composite per element; the backgrounds have
    hundreds. For a shape with only a fill (or only a stroke) the two mean the same picture.
    """
    def one(m):
        attrs = dict(_ATTR.findall(m.group(2)))
        if 'opacity' not in attrs or any(k in attrs for k in ('filter', 'mask', 'clip-path', 'style')):
            return m.group(0)
        fill, stroke = attrs.get('fill'), attrs.get('stroke')
        if fill and fill != 'none' and (stroke is None or stroke == 'none'):
            key = 'fill-opacity'
        elif fill == 'none' and stroke and stroke != 'none':
            key = 'stroke-opacity'
        else:
            return m.group(0)
        a = float(attrs['opacity']) * float(attrs.get(key, '1'))
        body = re.sub(r'\s%s="[^"]*"' % key, '', m.group(2))
        body = re.sub(r'\sopacity="[^"]*"', ' %s="%s"' % (key, fmt(a)), body)
        return '<%s%s/>' % (m.group(1), body)
    return _SHAPE.sub(one, svg)


def build():
    """{library: {id: svg text or None for hand-drawn}} in table order."""
    libs = {}
    for lib, table in TABLES.items():
        out = {}
        for e in table:
            if e['t'] == 'drawn':
                out[e['id']] = None
                continue
            made = TEMPLATES[e['t']](e)
            assert list(made) == ids_of(e) or sorted(made) == sorted(ids_of(e)), e['id']
            out.update({i: paint_opacity(t) for i, t in made.items()})
        libs[lib] = out
    return libs


def library_xml(lib, entries):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<!-- Written by tools/art_gen/art_gen.py -->',
             '<library name="%s">' % lib]
    for i in entries:
        lines.append('  <entry id="%s" kind="drawing" file="%s.svg"/>' % (i, i))
    lines.append('</library>')
    return '\n'.join(lines) + '\n'


def main():
    check = '--check' in sys.argv
    stale = []
    for lib, entries in build().items():
        d = os.path.join(ROOT, LIBS[lib])
        files = {i + '.svg': s for i, s in entries.items() if s is not None}
        files['library.xml'] = library_xml(lib, entries)
        for i, s in entries.items():
            if s is None and not os.path.exists(os.path.join(d, i + '.svg')):
                stale.append('%s/%s.svg (hand-drawn) missing' % (LIBS[lib], i))
        for name, text in files.items():
            p = os.path.join(d, name)
            old = open(p, encoding='utf-8').read() if os.path.exists(p) else None
            if old == text:
                continue
            if check:
                stale.append('%s/%s differs' % (LIBS[lib], name))
            else:
                os.makedirs(d, exist_ok=True)
                with open(p, 'w', encoding='utf-8') as f:
                    f.write(text)
    for s in stale:
        print(s)
    if check and stale:
        sys.exit(1)


if __name__ == '__main__':
    main()
