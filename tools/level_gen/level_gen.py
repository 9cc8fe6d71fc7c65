#!/usr/bin/env python3
"""Builds the 60 levels and finds a solution for each difficulty.

Each level comes from a seeded layout of a family (crossings, forks, merges, synced forks)
and a random schedule that crashes without taps. A beam search over holds at semaphores and
fork switches, played by level_play, finds taps that win it; only solutions that win on every
screen with every tap moved +-3 steps are kept, and taps they do not need are dropped. Each
family asks for a range of taps on hard, so the packs rise; the level checker proves the result.

Usage: level_gen.py --player PATH [--data DIR] [--records FILE] [--jobs N] [--only N,N...]
(PATH: the level_play program of the build).
Writes DIR/config/levels/levels.xml and pack1.xml .. pack5.xml, and the easy and normal
records into FILE; prints the table of taps and released trains per level.
Standard library only.
"""
import argparse
import hashlib
import json
import math
import os
import random
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

W, H = 640, 480          # the design area in level units
OUT = 30                 # lines begin and end this far beyond the edges
# corners the heads-up display covers, in level units, with a finger's margin
HUD = [(0, 405, 180, 480), (500, 405, 640, 480)]
DIFFS = ('easy', 'normal', 'hard')


# ------------------------------------------------------------------ geometry

def bez(p, t):
    a, b, c, d = p
    u = 1 - t
    return (u ** 3 * a[0] + 3 * u * u * t * b[0] + 3 * u * t * t * c[0] + t ** 3 * d[0],
            u ** 3 * a[1] + 3 * u * u * t * b[1] + 3 * u * t * t * c[1] + t ** 3 * d[1])


def sample(curves, n=60):
    pts = []
    for c in curves:
        pts += [bez(c, i / n) for i in range(n + 1)]
    return pts


def inside(p, margin=0):
    return margin <= p[0] <= W - margin and margin <= p[1] <= H - margin


def in_hud(p, margin=0):
    return any(x0 - margin <= p[0] <= x1 + margin and y0 - margin <= p[1] <= y1 + margin for x0, y0, x1, y1 in HUD)


def seg_cross(a, b, c, d):
    def cr(o, p, q):
        return (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0])
    d1, d2, d3, d4 = cr(c, d, a), cr(c, d, b), cr(a, b, c), cr(a, b, d)
    if (d1 > 0) != (d2 > 0) and (d3 > 0) != (d4 > 0):
        t = d1 / (d1 - d2)
        return (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
    return None


def crossings(pa, pb):
    out = []
    for i in range(len(pa) - 1):
        for j in range(len(pb) - 1):
            x = seg_cross(pa[i], pa[i + 1], pb[j], pb[j + 1])
            if x:
                out.append((i, x))
    return out


def arclen(pts, upto):
    return sum(math.dist(pts[k], pts[k + 1]) for k in range(upto))


def edge_point(rng, side, lo=0.15, hi=0.85):
    if side == 0:
        return (-OUT, rng.uniform(lo, hi) * H)
    if side == 1:
        return (W + OUT, rng.uniform(lo, hi) * H)
    if side == 2:
        return (rng.uniform(lo, hi) * W, -OUT)
    return (rng.uniform(lo, hi) * W, H + OUT)


def inward(side):
    return [(1, 0), (-1, 0), (0, 1), (0, -1)][side]


def curve_between(rng, p, q, dp=None, dq=None, wobble=0.25):
    """A cubic from p to q; dp, dq: unit directions leaving p and arriving at q."""
    L = math.dist(p, q)
    if dp is None:
        dp = ((q[0] - p[0]) / L, (q[1] - p[1]) / L)
    if dq is None:
        dq = ((q[0] - p[0]) / L, (q[1] - p[1]) / L)
    k1, k2 = L * rng.uniform(0.25, 0.4), L * rng.uniform(0.25, 0.4)
    j = L * wobble
    c1 = (p[0] + dp[0] * k1 + rng.uniform(-j, j) * 0.3, p[1] + dp[1] * k1 + rng.uniform(-j, j) * 0.3)
    c2 = (q[0] - dq[0] * k2 + rng.uniform(-j, j) * 0.3, q[1] - dq[1] * k2 + rng.uniform(-j, j) * 0.3)
    return (p, c1, c2, q)


# ------------------------------------------------------------------ level model

class Line:
    def __init__(self, lid, curves, train=0, vagon='3', time='0', delay=0.0, reverse=False):
        self.id, self.curves, self.train, self.vagon = lid, curves, train, vagon
        self.time, self.delay, self.reverse, self.simafors = time, delay, reverse, []

    def pts(self):
        p = sample(self.curves)
        return p[::-1] if self.reverse else p


class Level:
    def __init__(self, name):
        self.name, self.lines, self.forks, self.record = name, [], [], ''

    def xml(self):
        out = ['  <level>']
        for ln in self.lines:
            a = ['id="%s"' % ln.id]
            if ln.train:
                a += ['train="%d"' % ln.train, 'vagon="%s"' % ln.vagon]
                if ln.time != '0':
                    a.append('time="%s"' % ln.time)
                if ln.delay:
                    a.append('delay="%s"' % f1(ln.delay))
            if ln.reverse:
                a.append('reverse="true"')
            out.append('    <line %s>' % ' '.join(a))
            for c in ln.curves:
                out.append('      <curve %s/>' % ' '.join('p%d="%s,%s"' % (k + 1, f1(x), f1(y)) for k, (x, y) in enumerate(c)))
            for s in ln.simafors:
                out.append('      <simafor>%s,%s</simafor>' % (f1(s[0]), f1(s[1])))
            out.append('    </line>')
        for fk in self.forks:
            a = ''
            if fk.get('id'):
                a += ' id="%s"' % fk['id']
            if fk.get('sync'):
                a += ' sync="%s"' % fk['sync']
            out.append('    <fork%s>' % a)
            for b, e in fk['branches']:
                out.append('      <line begin="%s" end="%s"/>' % (b, e))
            out.append('    </fork>')
        out.append('    <record>%s</record>' % self.record)
        out.append('  </level>')
        return '\n'.join(out)


def f1(v):
    s = '%.1f' % v
    return s[:-2] if s.endswith('.0') else s


# ------------------------------------------------------------------ families

class Reject(Exception):
    pass


def through_line(rng, lid, sides=None, used=()):
    for _ in range(200):
        a, b = sides if sides else rng.sample(range(4), 2)
        p, q = edge_point(rng, a), edge_point(rng, b)
        if any(math.dist(p, u) < 90 or math.dist(q, u) < 90 for u in used):
            continue
        c = curve_between(rng, p, q, inward(a), (-inward(b)[0], -inward(b)[1]), wobble=0.4)
        ln = Line(lid, [c])
        pts = ln.pts()
        if sum(1 for x in pts if inside(x)) < len(pts) * 0.5:
            continue
        return ln, (p, q)
    raise Reject('no line')


def place_semaphore(rng, line, others, ahead=55.0):
    """A semaphore before the line's first crossing or junction, where a finger reaches it."""
    pts = line.pts()
    first = len(pts) - 1
    for o in others:
        for i, _ in crossings(pts, o):
            first = min(first, i)
    # first point inside the field
    start = next((i for i, p in enumerate(pts) if inside(p, 25)), None)
    if start is None:
        raise Reject('line never inside')
    if first - start < 6:
        raise Reject('crossing too close to the entry')
    for _ in range(40):
        k = rng.randint(start + 2, max(start + 2, first - 3))
        p = pts[k]
        if arclen(pts, first) - arclen(pts, k) < ahead:
            continue
        if inside(p, 25) and not in_hud(p, 15):
            return p
    raise Reject('no place for a semaphore')


def spaced(points, p, d=45):
    return all(math.dist(p, q) >= d for q in points)


def make_level(rng, spec):
    """Build one level of a family; raise Reject to try another seed."""
    lv = Level(spec['name'])
    used = []
    n_through = spec.get('lines', 2)
    controls = []
    for k in range(n_through):
        ln, ends = through_line(rng, 'l%d' % k, used=used)
        used += ends
        lv.lines.append(ln)
    n_forks = spec.get('forks', 0)
    fork_lines = []
    for k in range(n_forks):
        # a feeder ends at a junction inside the field; two branches leave it for other edges
        for _ in range(200):
            a = rng.randrange(4)
            p = edge_point(rng, a)
            J = (rng.uniform(170, 470), rng.uniform(110, 330))
            if not spaced(controls, J, 70) or in_hud(J, 20):
                continue
            din = ((J[0] - p[0]) / math.dist(p, J), (J[1] - p[1]) / math.dist(p, J))
            feeder = Line('f%da' % k, [curve_between(rng, p, J, inward(a), din, wobble=0.2)])
            outs = []
            for side in rng.sample([s for s in range(4) if s != a], 2):
                q = edge_point(rng, side)
                outs.append(Line('f%d%s' % (k, 'bc'[len(outs)]),
                                 [curve_between(rng, J, q, din, (-inward(side)[0], -inward(side)[1]), wobble=0.3)]))
            if math.dist(outs[0].curves[0][3], outs[1].curves[0][3]) < 120:
                continue
            break
        else:
            raise Reject('no fork')
        controls.append(J)
        lv.lines += [feeder] + outs
        fork = {'branches': [(feeder.id, outs[0].id), (feeder.id, outs[1].id)]}
        if spec.get('sync') and k == 1:
            fork['sync'] = 'm0'
            lv.forks[0]['id'] = 'm0'
        lv.forks.append(fork)
        fork_lines.append((feeder, outs))
    if spec.get('merge'):
        # two feeders joined into one line by fixed connectors
        for _ in range(200):
            J = (rng.uniform(200, 440), rng.uniform(130, 330))
            if not spaced(controls, J, 80) or in_hud(J, 20):
                continue
            sides = rng.sample(range(4), 3)
            q = edge_point(rng, sides[2])
            dout = ((q[0] - J[0]) / math.dist(J, q), (q[1] - J[1]) / math.dist(J, q))
            ins = []
            for s in sides[:2]:
                p = edge_point(rng, s)
                ins.append(Line('m%d' % len(ins), [curve_between(rng, p, J, inward(s), dout, wobble=0.2)]))
            out = Line('mo', [curve_between(rng, J, q, dout, (-inward(sides[2])[0], -inward(sides[2])[1]))])
            break
        else:
            raise Reject('no merge')
        controls.append(J)
        lv.lines += ins + [out]
        lv.forks += [{'branches': [(ins[0].id, 'mo')]}, {'branches': [(ins[1].id, 'mo')]}]
    # sources: lines that start at an edge
    joined_ends = {e for fk in lv.forks for _, e in fk['branches']}
    sources = [ln for ln in lv.lines if ln.id not in joined_ends]
    # distinct layouts: no two lines overlap along their length
    all_pts = {ln.id: ln.pts() for ln in lv.lines}
    for ln in sources[:spec.get('sems', len(sources))]:
        others = [all_pts[o.id] for o in lv.lines if o is not ln and o.id not in
                  {e for fk in lv.forks for b, e in fk['branches'] if b == ln.id}]
        p = place_semaphore(rng, ln, others)
        if not spaced(controls, p, 45):
            raise Reject('semaphore crowds a control')
        ln.simafors.append(p)
        controls.append(p)
    extra = spec.get('extra_sem', 0)
    branches = [o for _, outs in fork_lines for o in outs]
    for o in rng.sample(branches, min(extra, len(branches))):
        pts = all_pts[o.id]
        cand = [pts[i] for i in range(8, len(pts) // 2) if inside(pts[i], 30) and not in_hud(pts[i], 15)
                and spaced(controls, pts[i], 50)]
        if cand:
            p = rng.choice(cand)
            o.simafors.append(p)
            controls.append(p)
    if spec.get('reverse'):
        ln = rng.choice([s for s in sources if not s.id.startswith(('f', 'm'))] or sources)
        if not ln.id.startswith(('f', 'm')):
            # run it the other way: its semaphore must then lie before its first crossing again
            ln.reverse = True
            ln.simafors = []
            others = [all_pts[o.id] for o in lv.lines if o is not ln]
            controls = [c for c in controls]
            ln.simafors.append(place_semaphore(rng, ln, others))
    # at least one crossing so trains can meet
    ncross = 0
    ids = [ln.id for ln in lv.lines]
    for i in range(len(ids)):
        for j in range(i + 1, len(ids)):
            ncross += len(crossings(all_pts[ids[i]], all_pts[ids[j]]))
    if ncross < spec.get('min_cross', 1):
        raise Reject('too few crossings')
    # schedule
    lo, hi = spec.get('trains', (1, 1))
    vlo, vhi = spec.get('wagons', (2, 4))
    for ln in sources:
        ln.train = rng.randint(lo, hi)
        ln.vagon = ';'.join(str(rng.randint(vlo, vhi)) for _ in range(max(1, ln.train)))
        if ln.train > 1:
            glo, ghi = spec.get('gap', (12, 20))
            ln.time = ';'.join(f1(rng.uniform(glo, ghi)) for _ in range(ln.train - 1))
        ln.delay = round(rng.uniform(0, spec.get('spread', 6)), 1)
    return lv


# ------------------------------------------------------------------ checker

SCREENS = ('800x600', '1066x600', '1280x600')


class Checker:
    """Plays one level through a level_play process of its own (one per search thread)."""

    def __init__(self, exe, level_file):
        self.proc = subprocess.Popen([exe], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.proc.stdin.write('load %s\n' % level_file)
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline().strip()
        if answer != 'ok':
            raise RuntimeError(answer)

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()

    def play_many(self, jobs):
        """jobs: (difficulty, taps, screen); returns one result per job, in order."""
        self.proc.stdin.write(''.join('play %d %s %s\n' % (d, sc or SCREENS[0], fmt_rec(t) or '-')
                                      for d, t, sc in jobs))
        self.proc.stdin.flush()
        out = []
        for _ in jobs:
            f = self.proc.stdout.readline().split()
            if not f or f[0] not in ('win', 'crash', 'stop'):
                raise RuntimeError('level_play: %s' % ' '.join(f))
            res = {'win': f[0] == 'win', 'step': int(f[1]), 'crash': None}
            if f[0] == 'crash':
                res['crash'] = (int(f[2]), int(f[3]))
            elif f[0] == 'stop':
                res['step'] = -1  # a train left waiting: no better than any crash
            out.append(res)
        return out

    def play(self, diff, taps=(), screen=None):
        return self.play_many([(diff, taps, screen)])[0]


def parse_rec(rec):
    out = []
    for part in rec.split(';'):
        if part:
            k, i, s = part.split(':')
            out.append((k, int(i), int(s)))
    return sorted(out, key=lambda t: t[2])


def fmt_rec(taps):
    return ';'.join('%s:%d:%d' % t for t in sorted(taps, key=lambda t: t[2]))


def control_ids(lv):
    """Semaphore ids per line index and the switch ids, as the board numbers them."""
    sem, k = {}, 0
    for i, ln in enumerate(lv.lines):
        sem[i] = list(range(k, k + len(ln.simafors)))
        k += len(ln.simafors)
    switches = [i for i, fk in enumerate(lv.forks) if len(fk['branches']) > 1 and not fk.get('sync')]
    return sem, switches


def upstream_semaphores(lv, sem):
    """For each line, the semaphores that can hold trains bound for it: its own and its feeders'."""
    ids = [x.id for x in lv.lines]
    feeders = {}
    for fk in lv.forks:
        for b, e in fk['branches']:
            feeders.setdefault(e, set()).add(b)
    up = {}
    for i, ln in enumerate(lv.lines):
        seen, todo, out = set(), [ln.id], []
        while todo:
            cur = todo.pop()
            if cur in seen:
                continue
            seen.add(cur)
            out += sem[ids.index(cur)]
            todo += sorted(feeders.get(cur, ()))
        up[i] = out
    return up


def candidates(taps, T, near, others, switches):
    """Taps to try against a crash at step T: hold a train at a semaphore for a while, or switch.
    A hold starts from just before the crash back to long before it (for a train that passes
    its semaphore soon after it enters); it stays short enough for the train behind, which does
    not stop for a standing train, in some of the tries."""
    out = []
    for pool in (near, others):
        group = []
        for s in pool:
            for before in (1300, 800, 450, 250, 120):
                for hold in (90, 180, 300, 480, 800):
                    r = T - before
                    if r >= 1:
                        group.append(taps + [('s', s, r), ('s', s, r + hold)])
        if pool is near:
            for f in switches:
                for before in (320, 160, 60, 25):
                    if T - before > 0:
                        group.append(taps + [('f', f, T - before)])
        out.append([c for c in group if valid(c)])
    return out


def solve(ck, lv, diff, width=3, budget=40):
    """Beam search over tap sets: each crash is answered by holds and switches near it; the
    beam keeps the sets whose crash comes latest. Returns the fewest-tap robust solution, None
    when the level wins without taps, False when none is found."""
    sem, switches = control_ids(lv)
    upstream = upstream_semaphores(lv, sem)
    all_sems = [k for ks in sem.values() for k in ks]
    start = ck.play(diff)
    if start['win']:
        return None
    beam = [([], start)]
    tried = set()
    for _ in range(budget):
        children = []
        for taps, res in beam:
            T = res['step']
            near = sorted({s for li in (res['crash'] or ()) if li >= 0 for s in upstream.get(li, [])})
            others = sorted(set(all_sems) - set(near))
            for group in candidates(taps, T, near, others, switches):
                group = [c for c in group if fmt_rec(c) not in tried]
                if not group:
                    continue
                for c in group:
                    tried.add(fmt_rec(c))
                got = [(r, c) for r, c in zip(ck.play_many([(diff, c, None) for c in group]), group)
                       if r['win'] or r['step'] > T]
                children += got
                if got:
                    break
        if not children:
            return False
        winners = sorted((c for r, c in children if r['win']), key=len)
        for c in winners:
            if robust(ck, diff, c):
                return minimize(ck, diff, c)
        rest = [(c, r) for r, c in children if not r['win']]
        rest.sort(key=lambda cr: (-cr[1]['step'], len(cr[0])))
        beam = []
        seen_steps = {}
        for c, r in rest:
            # at most two of one outcome keep the beam from holding one idea only
            key = (r['step'], r['crash'])
            if seen_steps.get(key, 0) == 2:
                continue
            seen_steps[key] = seen_steps.get(key, 0) + 1
            beam.append((c, r))
            if len(beam) == width:
                break
        if not beam:
            return False
    return False


def valid(taps):
    # taps on one control keep at least 12 steps apart, so a shift of 3 cannot reorder them
    last = {}
    for k, i, s in sorted(taps, key=lambda t: t[2]):
        if (k, i) in last and s - last[(k, i)] < 12:
            return False
        last[(k, i)] = s
    return True


def robust(ck, diff, taps):
    """The solution wins on all three screens with every tap moved by +-3 steps."""
    recs = [taps] + [[(k, i, s + d) if j == n else (k, i, s) for j, (k, i, s) in enumerate(taps)]
                     for n in range(len(taps)) for d in (-3, 3)]
    return all(r['win'] for r in ck.play_many([(diff, r, sc) for r in recs for sc in SCREENS]))


def minimize(ck, diff, taps):
    """Drops taps the solution does not need (one at a time, or a semaphore's stop and go
    together) while it stays robust, so a level's tap count says what it asks of the player."""
    taps = sorted(taps, key=lambda t: t[2])
    changed = True
    while changed and taps:
        changed = False
        options = [[t for j, t in enumerate(taps) if j != a] for a in range(len(taps))]
        options += [[t for j, t in enumerate(taps) if j not in (a, b)] for a in range(len(taps))
                    for b in range(a + 1, len(taps)) if taps[a][:2] == taps[b][:2]]
        options = [o for o in options if valid(o)]
        wins = [o for o, r in zip(options, ck.play_many([(diff, o, None) for o in options])) if r['win']]
        for o in sorted(wins, key=len):
            if o and robust(ck, diff, o):
                taps, changed = o, True
                break
    return taps


# ------------------------------------------------------------------ the packs

def families():
    """Sixty level specs, easiest first."""
    specs = []
    # pack 1: one idea at a time
    p1 = [dict(lines=2, trains=(1, 1), wagons=(2, 3), sems=1), dict(lines=2, trains=(1, 2), wagons=(2, 3)),
          dict(lines=2, trains=(1, 2), wagons=(3, 4)), dict(lines=1, forks=1, trains=(1, 1), wagons=(2, 3), sems=0),
          dict(lines=2, trains=(2, 2), wagons=(2, 3)), dict(lines=1, forks=1, trains=(1, 2), wagons=(2, 3)),
          dict(lines=3, trains=(1, 1), wagons=(2, 3)), dict(lines=2, trains=(2, 3), wagons=(2, 4)),
          dict(lines=2, forks=1, trains=(1, 1), wagons=(2, 4)), dict(lines=3, trains=(1, 2), wagons=(2, 4)),
          dict(lines=2, forks=1, trains=(1, 2), wagons=(2, 4)), dict(lines=3, trains=(2, 2), wagons=(3, 4))]
    p2 = [dict(lines=3, trains=(2, 2), wagons=(3, 5), min_cross=2), dict(lines=3, trains=(2, 3), wagons=(3, 5)),
          dict(lines=2, forks=1, trains=(2, 2), wagons=(3, 5)), dict(lines=3, trains=(2, 3), wagons=(4, 5), reverse=True),
          dict(lines=4, trains=(1, 2), wagons=(3, 4), min_cross=3), dict(lines=2, forks=1, trains=(2, 3), wagons=(3, 5)),
          dict(lines=3, trains=(3, 3), wagons=(3, 5), min_cross=2), dict(lines=2, forks=1, trains=(2, 3), wagons=(4, 6), reverse=True),
          dict(lines=4, trains=(2, 2), wagons=(3, 5), min_cross=3), dict(lines=3, forks=1, trains=(2, 2), wagons=(3, 5)),
          dict(lines=4, trains=(2, 3), wagons=(4, 5), min_cross=4), dict(lines=3, forks=1, trains=(2, 3), wagons=(4, 6))]
    p3 = [dict(lines=2, forks=1, trains=(3, 3), wagons=(3, 5), extra_sem=1),
          dict(lines=1, forks=2, trains=(2, 3), wagons=(3, 5)), dict(lines=3, forks=1, trains=(2, 3), wagons=(4, 6), extra_sem=1),
          dict(lines=2, merge=True, trains=(2, 3), wagons=(3, 5)), dict(lines=2, forks=2, trains=(2, 3), wagons=(3, 5)),
          dict(lines=3, forks=1, trains=(3, 3), wagons=(4, 6), reverse=True),
          dict(lines=2, forks=1, merge=True, trains=(2, 3), wagons=(3, 5)),
          dict(lines=4, forks=1, trains=(2, 3), wagons=(4, 6), min_cross=4),
          dict(lines=2, forks=2, trains=(3, 3), wagons=(4, 6), extra_sem=1),
          dict(lines=3, merge=True, trains=(2, 3), wagons=(4, 6)),
          dict(lines=3, forks=1, trains=(2, 2), wagons=(3, 5), extra_sem=1),
          dict(lines=4, forks=1, trains=(3, 3), wagons=(4, 6), min_cross=4, extra_sem=1)]
    p4 = [dict(lines=2, forks=2, sync=True, trains=(1, 2), wagons=(4, 6)),
          dict(lines=2, forks=1, trains=(2, 3), wagons=(4, 7), gap=(10, 16), extra_sem=1),
          dict(lines=3, forks=1, trains=(2, 3), wagons=(4, 6), gap=(10, 16)),
          dict(lines=2, forks=2, sync=True, trains=(2, 2), wagons=(4, 6)),
          dict(lines=2, merge=True, trains=(2, 3), wagons=(4, 6), gap=(10, 16)),
          dict(lines=3, forks=1, trains=(2, 3), wagons=(5, 6), gap=(10, 16), reverse=True),
          dict(lines=3, forks=2, sync=True, trains=(2, 2), wagons=(4, 7), extra_sem=1),
          dict(lines=4, forks=1, trains=(2, 3), wagons=(5, 6), gap=(10, 16), min_cross=3),
          dict(lines=2, forks=2, trains=(2, 3), wagons=(5, 7), gap=(10, 16), extra_sem=2),
          dict(lines=4, forks=1, trains=(2, 3), wagons=(5, 7), gap=(10, 15), min_cross=4),
          dict(lines=3, forks=2, trains=(2, 3), wagons=(5, 7), gap=(10, 15), extra_sem=1),
          dict(lines=4, trains=(2, 2), wagons=(5, 7), gap=(10, 15), min_cross=3)]
    # pack 5: many lines and trains; it asks for the most taps on hard
    p5 = [dict(lines=2, forks=2, sync=True, trains=(2, 2), wagons=(4, 6), gap=(12, 18)),
          dict(lines=4, trains=(2, 2), wagons=(3, 5), gap=(14, 20), min_cross=4),
          dict(lines=5, trains=(1, 2), wagons=(3, 5), gap=(14, 20), min_cross=5),
          dict(lines=3, forks=1, trains=(2, 3), wagons=(3, 5), gap=(14, 20), extra_sem=1),
          dict(lines=4, trains=(1, 2), wagons=(4, 6), min_cross=4, reverse=True),
          dict(lines=5, trains=(1, 2), wagons=(3, 5), gap=(14, 20), min_cross=5),
          dict(lines=4, forks=1, trains=(1, 2), wagons=(3, 5), gap=(14, 20), min_cross=4),
          dict(lines=5, trains=(2, 2), wagons=(3, 5), gap=(14, 20), min_cross=5),
          dict(lines=3, forks=2, trains=(1, 2), wagons=(4, 6), gap=(12, 18), extra_sem=2),
          dict(lines=5, trains=(1, 2), wagons=(4, 6), gap=(12, 18), min_cross=6),
          dict(lines=4, forks=1, trains=(2, 2), wagons=(3, 5), gap=(12, 18), min_cross=4, extra_sem=1),
          dict(lines=5, trains=(2, 2), wagons=(3, 6), gap=(12, 18), min_cross=6, reverse=True)]
    # taps on hard each pack asks for, so the packs rise; the last one searches wider
    taps = [(1, 2), (2, 4), (3, 6), (4, 8), (6, 99)]
    for pack, group in enumerate((p1, p2, p3, p4, p5)):
        for k, s in enumerate(group):
            s = dict(s)
            s['name'] = 'p%d_%02d' % (pack + 1, k + 1)
            s.setdefault('spread', 4 + 2 * pack)
            s.setdefault('taps', taps[pack])
            if pack >= 3:
                s.setdefault('seeds', 50)
            specs.append(s)
    return specs


# ------------------------------------------------------------------ driver

def write_pack_dir(root, packs):
    d = os.path.join(root, 'config', 'levels')
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, 'levels.xml'), 'w') as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<levels>\n')
        for k in range(len(packs)):
            f.write('  <pack path="pack%d.xml"/>\n' % (k + 1))
        f.write('</levels>\n')
    for k, levels in enumerate(packs):
        with open(os.path.join(d, 'pack%d.xml' % (k + 1)), 'w') as f:
            f.write('<?xml version="1.0" encoding="utf-8"?>\n<levels>\n')
            f.write('\n'.join(lv.xml() for lv in levels) + '\n</levels>\n')


def attempt(exe, spec, seed, tmp, floor):
    """One seeded layout: crashes without taps on every difficulty and screen, and has a
    robust solution on each difficulty whose hard tap count lies in the pack's range."""
    rng = random.Random('%s/%d' % (spec['name'], seed))
    try:
        lv = make_level(rng, spec)
    except Reject:
        return None
    path = os.path.join(tmp, '%s_%d.xml' % (spec['name'], seed))
    with open(path, 'w') as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<levels>\n%s\n</levels>\n' % lv.xml())
    ck = Checker(exe, path)
    try:
        if any(r['win'] for r in ck.play_many([(d, (), sc) for d in range(3) for sc in SCREENS])):
            return None
        lo, hi = floor, spec.get('taps', (1, 99))[1]
        recs = [None, None, None]
        # hard first: it decides whether the layout suits its pack
        for diff in (2, 0, 1):
            taps = solve(ck, lv, diff, width=spec.get('beam', 3))
            if not taps:
                return None
            if diff == 2 and not lo <= len(taps) <= hi:
                return None
            recs[diff] = taps
    finally:
        ck.close()
    trains = sum(ln.train for ln in lv.lines)
    return lv, recs, trains


def easier(spec):
    """The same family with fewer crossings demanded and a train fewer per line."""
    s = dict(spec)
    s['min_cross'] = max(1, s.get('min_cross', 1) - 1)
    lo, hi = s.get('trains', (1, 1))
    s['trains'] = (max(1, lo - 1), max(1, hi - 1)) if hi > 2 else (lo, hi)
    s['spread'] = s.get('spread', 6) + 2
    return s


def spec_key(spec):
    return hashlib.sha1(json.dumps(spec, sort_keys=True).encode()).hexdigest()[:12]


def pack_means(found):
    rows = []
    for p in range(5):
        group = found[p * 12:(p + 1) * 12]
        rows.append((p + 1, sum(len(f[1][2]) for f in group) / 12, sum(f[2] for f in group) / 12,
                     sum(len(f[1][0]) for f in group) / 12, sum(len(f[1][1]) for f in group) / 12))
    return rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--player', required=True, help='the level_play program')
    ap.add_argument('--data', default='data')
    ap.add_argument('--records', default='tools/levelcheck/records.xml')
    ap.add_argument('--seeds', type=int, default=16)
    ap.add_argument('--jobs', type=int, default=8)
    ap.add_argument('--tmp', default='/tmp/level_gen')
    ap.add_argument('--only', default='', help='levels to search now, by name; the rest must be found')
    args = ap.parse_args()
    specs = families()
    cache = os.path.join(args.tmp, 'found')
    os.makedirs(cache, exist_ok=True)
    only = set(filter(None, args.only.split(',')))

    def work(i):
        spec = dict(specs[i])
        path = os.path.join(cache, '%s-%s.json' % (spec['name'], spec_key(spec)))
        if os.path.exists(path):
            with open(path) as f:
                seed, rounds, recs, trains = json.load(f)
            for _ in range(rounds):
                spec = easier(spec)
            lv = make_level(random.Random('%s/%d' % (spec['name'], seed)), spec)
            return lv, [parse_rec(r) for r in recs], trains
        if only and spec['name'] not in only:
            return None
        floor = spec.get('taps', (1, 99))[0]
        for rounds in range(4):
            tries = 0
            for seed in range(3000):
                try:
                    make_level(random.Random('%s/%d' % (spec['name'], seed)), spec)
                except Reject:
                    continue
                tries += 1
                if tries > spec.get('seeds', args.seeds):
                    break
                r = attempt(args.player, spec, seed, args.tmp, max(1, floor - rounds))
                if r:
                    with open(path, 'w') as f:
                        json.dump([seed, rounds, [fmt_rec(t) for t in r[1]], r[2]], f)
                    print('%s: seed %d, taps %s, trains %d' % (spec['name'], seed,
                          '/'.join(str(len(t)) for t in r[1]), r[2]), flush=True)
                    return r
            spec = easier(spec)
            print('%s: trying an easier layout' % spec['name'], flush=True)
        print('%s: no level found' % spec['name'], flush=True)
        return None

    with ThreadPoolExecutor(max_workers=args.jobs) as ex:
        found = list(ex.map(work, range(len(specs))))
    if any(f is None for f in found):
        sys.exit('levels missing: ' + ', '.join(specs[i]['name'] for i, f in enumerate(found) if f is None))
    # pack 1 keeps its teaching order; the rest rise by taps on hard plus half the trains, so
    # both the taps and the trains rise from pack to pack
    found = found[:12] + sorted(found[12:], key=lambda f: (len(f[1][2]) + f[2] / 2, f[2], sum(len(t) for t in f[1])))
    for lv, recs, _ in found:
        lv.record = fmt_rec(recs[2])
    write_pack_dir(args.data, [[f[0] for f in found[p * 12:(p + 1) * 12]] for p in range(5)])
    with open(args.records, 'w') as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!-- Easy and normal solutions; the hard one is in the pack. -->\n<records>\n')
        for i, (lv, recs, _) in enumerate(found):
            f.write('  <level index="%d" easy="%s" normal="%s"/>\n' % (i, fmt_rec(recs[0]), fmt_rec(recs[1])))
        f.write('</records>\n')
    print('level  taps easy/normal/hard  trains')
    for i, (lv, recs, trains) in enumerate(found):
        print('%5d  %4d %4d %4d  %6d' % (i + 1, len(recs[0]), len(recs[1]), len(recs[2]), trains))
    print('pack  mean taps (hard)  mean trains  mean taps easy/normal')
    rows = pack_means(found)
    for p, taps, trains, e, n in rows:
        print('%4d  %16.2f  %11.2f  %8.2f %5.2f' % (p, taps, trains, e, n))
    if not all(a[1] < b[1] and a[2] < b[2] for a, b in zip(rows, rows[1:])):
        print('warning: the packs do not rise in taps and trains', flush=True)


if __name__ == '__main__':
    main()
