# The fragments of a structure through its symmetry, found independently of the program: the
# instruction file's CELL, LATT and SYMM lines read here, gemmi's operators, cell and element
# radii, and every pair of atoms tried under every operation and every lattice translation in
# reach (numpy, no grid). The atoms come from a list the test writes, one a line:
# "element x y z part" (fractional coordinates as read; element "?" when unknown).
#
# Rules: bonded when d < r_i + r_j + 0.5 A; never two hydrogens (H, D); never two different
# non-zero PARTs; to an image other than the atom as listed, never a negative PART with a
# non-zero one; an atom's own image closer than 0.5 A is the atom itself.
#
# Prints "fragment a b c ..." per fragment (atoms from 0, ascending, fragments by their first
# atom), then "polymer a" for every fragment (by its first atom) that runs on through the
# crystal, then "near i j d L" for every pair within 1e-4 A of its limit, whose verdict
# rounding may change. Exit status 0; 3 when the file cannot be read here, with the reason.
#
# A fragment runs on when the images of its atoms reached along its bonds (each bond taken
# with its operation and lattice translation) hold one atom at two places that differ by a
# lattice translation: the fragment is then carried onto itself by that translation.
import math
import re
import sys
from fractions import Fraction

import gemmi
import numpy as np

CENTRINGS = {
    1: [(0, 0, 0)],
    2: [(0, 0, 0), (0.5, 0.5, 0.5)],
    3: [(0, 0, 0), (2 / 3, 1 / 3, 1 / 3), (1 / 3, 2 / 3, 2 / 3)],
    4: [(0, 0, 0), (0, 0.5, 0.5), (0.5, 0, 0.5), (0.5, 0.5, 0)],
    5: [(0, 0, 0), (0, 0.5, 0.5)],
    6: [(0, 0, 0), (0.5, 0, 0.5)],
    7: [(0, 0, 0), (0.5, 0.5, 0)],
}
NEAR = 1e-4
ROWS = 128


class Unreadable(Exception):
    pass


def head_lines(path):
    with open(path, "rb") as f:
        text = f.read().decode("latin-1")
    for line in text.splitlines():
        key = line[:4].upper()
        if key in ("HKLF", "END", "END "):
            return
        yield key, line.split("!")[0]


def as_fraction(match):
    return str(Fraction(match.group(0)).limit_denominator(24))


def read_symmetry(path):
    cell, latt, ops = None, 1, [gemmi.Op("x,y,z")]
    for key, line in head_lines(path):
        rest = line[4:].strip()
        if key == "CELL":
            values = [float(v) for v in rest.split()]
            if len(values) < 7:
                raise Unreadable("short CELL line")
            cell = values[1:7]
        elif key == "LATT":
            latt = int(float(rest.split()[0])) if rest else 1
        elif key == "SYMM":
            ops.append(gemmi.Op(re.sub(r"\d*\.\d+", as_fraction, rest)))
    if cell is None or sum(cell[:3]) <= 3.0:
        raise Unreadable("no cell")
    if abs(latt) not in CENTRINGS:
        raise Unreadable("LATT %d" % latt)
    seitz = [np.array(op.float_seitz()) for op in ops]
    matrices = [(m[:3, :3], m[:3, 3]) for m in seitz]
    if latt > 0:
        matrices += [(-r, -t) for r, t in matrices]
    full = []
    for r, t in matrices:
        for c in CENTRINGS[abs(latt)]:
            shifted = np.mod(t + np.array(c), 1.0)
            shifted[np.isclose(shifted, 1.0)] = 0.0
            if not any(np.array_equal(r, r2) and np.allclose(shifted, t2) for r2, t2 in full):
                full.append((r, shifted))
    return gemmi.UnitCell(*cell), full


def read_atoms(path):
    atoms = []
    with open(path) as f:
        for line in f:
            symbol, x, y, z, part = line.split()
            element = gemmi.Element(symbol if symbol != "?" else "X")
            atoms.append((symbol.upper() in ("H", "D"), element.covalent_r,
                          (float(x), float(y), float(z)), int(part)))
    return atoms


def bonded_pairs(cell, operations, atoms):
    """The bonded pairs as a matrix, and the pairs near their limit."""
    n = len(atoms)
    frac = np.array([a[2] for a in atoms], dtype=float)
    radius = np.array([a[1] for a in atoms])
    part = np.array([a[3] for a in atoms])
    hydrogen = np.array([a[0] for a in atoms])
    orth = np.array(cell.orthogonalization_matrix.tolist())
    reciprocal = np.linalg.inv(orth)
    longest = 2 * radius.max() + 0.5
    # The fraction along axis k changes by at most longest * |a*_k| within a bond; the nearest
    # image by fractions leaves at most 0.5 more.
    span = [int(math.floor(longest * np.linalg.norm(reciprocal[k]) + 0.5)) for k in range(3)]
    bonded = np.zeros((n, n), dtype=bool)
    links = []  # (i, j, rotation, translation): j's image bonded to i as listed
    near = []
    for first in range(0, n, ROWS):
        rows = slice(first, min(n, first + ROWS))
        own = np.arange(n)[None, :] == np.arange(n)[rows][:, None]
        limit = radius[rows, None] + radius[None, :] + 0.5
        allowed = ~(hydrogen[rows, None] & hydrogen[None, :])
        pi, pj = part[rows, None], part[None, :]
        allowed &= ~((pi != 0) & (pj != 0) & (pi != pj))
        negative = ((pi < 0) & (pj != 0)) | ((pj < 0) & (pi != 0))
        for index, (r, t) in enumerate(operations):
            image = frac @ r.T + t
            base = np.round(image[None, :, :] - frac[rows, None, :])
            for shift in np.ndindex(*(2 * s + 1 for s in span)):
                lattice = np.array(shift) - np.array(span) - base
                delta = (image[None, :, :] + lattice - frac[rows, None, :]) @ orth.T
                d = np.sqrt((delta ** 2).sum(axis=2))
                aslisted = (index == 0) & ~lattice.any(axis=2)
                ok = allowed & ~(negative & ~aslisted) & ~(own & aslisted) & ~(own & (d < 0.5))
                bond = ok & (d < limit)
                bonded[rows] |= bond
                for i, j in zip(*np.nonzero(bond)):
                    links.append((first + i, j, r, t + lattice[i, j]))
                for i, j in zip(*np.nonzero(ok & (np.abs(d - limit) < NEAR))):
                    a, b = sorted((first + i, j))
                    near.append((a, b, d[i, j], limit[i, j]))
    return bonded, links, near


def runs_on(group, links_of, frac):
    """Whether the fragment's images along its bonds repeat by a lattice translation."""
    start = group[0]
    identity = (np.eye(3), np.zeros(3))
    seen = {start: [frac[start].copy()]}
    queue = [(start, identity)]
    while queue:
        i, (rot, tran) = queue.pop()
        for j, r, t in links_of.get(i, ()):
            new_rot = rot @ r
            new_tran = rot @ t + tran
            place = new_rot @ frac[j] + new_tran
            places = seen.setdefault(j, [])
            if any(np.allclose(place, p, atol=1e-4) for p in places):
                continue
            for p in places:
                shift = place - p
                if np.allclose(shift, np.round(shift), atol=1e-4):
                    return True
            places.append(place)
            queue.append((j, (new_rot, new_tran)))
    return False


def fragments(n, bonded):
    parent = list(range(n))

    def root(a):
        while parent[a] != a:
            parent[a] = parent[parent[a]]
            a = parent[a]
        return a

    for i, j in zip(*np.nonzero(bonded)):
        a, b = root(i), root(j)
        if a != b:
            parent[max(a, b)] = min(a, b)
    groups = {}
    for a in range(n):
        groups.setdefault(root(a), []).append(a)
    return [groups[k] for k in sorted(groups)]


def main(instructions, atomlist):
    try:
        cell, operations = read_symmetry(instructions)
    except (Unreadable, ValueError, RuntimeError) as fault:
        print("cannot read %s: %s" % (instructions, fault))
        return 3
    atoms = read_atoms(atomlist)
    if not atoms:
        print("no atoms")
        return 3
    bonded, links, near = bonded_pairs(cell, operations, atoms)
    groups = fragments(len(atoms), bonded)
    for group in groups:
        print("fragment " + " ".join(str(a) for a in group))
    links_of = {}
    for i, j, r, t in links:
        links_of.setdefault(i, []).append((j, r, t))
    frac = np.array([a[2] for a in atoms], dtype=float)
    for group in groups:
        if runs_on(group, links_of, frac):
            print("polymer %d" % group[0])
    for i, j, d, limit in sorted(set(near)):
        print("near %d %d %.6f %.6f" % (i, j, d, limit))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
