# Reads two instruction files with the shelxfile package and reports every difference in
# what the refinement program would read: the atoms (name, residue, PART, AFIX, occupancy,
# coordinates, U values) and the other instructions. Exit status 0: the same; 1: differences
# (listed on standard output); 3: the package reads no atoms from the first file. With
# --by-site (a renamed file) atoms are matched by everything but their names, and of the other
# instructions only the keywords are compared: their names are checked elsewhere.
import sys
from collections import Counter

from shelxfile import Shelxfile
from shelxfile.atoms.atom import Atom

CONTEXT = ("PART", "RESI", "AFIX")


def read(path):
    shx = Shelxfile()
    shx.read_file(path)
    return shx


def afix_open_at_end(shx):
    """Atoms behind an AFIX group that stays open to HKLF: the package reads them outside
    AFIX, so their AFIX is not compared."""
    last_afix, names = None, []
    for entry in shx._reslist:
        text = str(entry).split()
        if isinstance(entry, Atom):
            names.append((entry.name.upper(), entry.resinum))
        elif text and text[0].upper().startswith("AFIX"):
            last_afix, names = text, []
    if last_afix and len(last_afix) > 1 and last_afix[1] not in ("0", "0.0"):
        return set(names)
    return set()


def afix_code(atom):
    """An atom outside AFIX reads as no AFIX or as AFIX 0: the same to the refinement."""
    fields = str(atom.afix).split()
    return fields[1] if len(fields) > 1 and fields[0].upper() == "AFIX" else "0"


def atoms(shx):
    """Each atom's readings, in a sorted list: names repeat across PARTs, and the package cuts
    some long names short, so atoms are matched by everything they hold. AFIX does not act on
    Q-peaks."""
    found = []
    for atom in shx.atoms:
        afix = "-" if atom.qpeak else afix_code(atom)
        found.append(((atom.name.upper(), atom.resinum, atom.part.n), atom.resiclass, afix,
                      atom.sof, tuple(atom.frac_coords), tuple(atom.uvals_orig)))
    return sorted(found, key=str)


def instructions(shx):
    lines = []
    for entry in shx._reslist:
        if isinstance(entry, Atom):
            continue
        text = " ".join(str(entry).split())
        if not text or text.upper().startswith(CONTEXT):
            continue
        lines.append(text)
    return sorted(lines)


def has_range(line):
    return ">" in line.split() or "<" in line.split()


def keyword(line):
    return line.split()[0].upper()


def same_instructions(before, after):
    """The same lines, but for those holding a range "A > B", which the sorting writes again
    with the same keyword: the names they stand for are compared elsewhere, since the package
    does not expand ranges."""
    old, new = Counter(before), Counter(after)
    gone, made = old - new, new - old
    if any(not has_range(line) for line in gone):
        return False
    return Counter(keyword(l) for l in gone.elements()) == Counter(keyword(l) for l in made.elements())


def site_keyword(line):
    """An instruction's keyword; a line the package takes for an instruction though it is an
    atom (a large scattering-factor number) by what follows its name."""
    word = keyword(line)
    return word if word[:4].replace(".", "").isalpha() else " ".join(line.split()[1:])


def main(before_path, after_path, by_site=False):
    before, after = read(before_path), read(after_path)
    if len(before.atoms) == 0:
        print("the package reads no atoms from " + before_path)
        return 3
    differences = []

    loose = afix_open_at_end(before)
    # Renamed, the group left open is told by its atoms' coordinates in either file.
    loose_sites = set()
    for shx in (before, after) if by_site else ():
        names = afix_open_at_end(shx)
        loose_sites |= {a[4] for a in atoms(shx) if a[0][:2] in names}

    def readings(shx):
        if not by_site:
            return sorted((a[:2] + a[3:] if a[0][:2] in loose else a) for a in atoms(shx))
        read_atoms = [(a[:2] + a[3:] if a[4] in loose_sites else a) for a in atoms(shx)]
        return sorted(((a[0][1:],) + a[1:] for a in read_atoms), key=str)

    old, new = readings(before), readings(after)
    for atom in sorted(set(old) - set(new), key=str):
        differences.append("atom %s: read %s before, differently after" % (atom[0], atom[1:]))
    for atom in sorted(set(new) - set(old), key=str):
        differences.append("atom %s: read %s after" % (atom[0], atom[1:]))
    if len(old) != len(new):
        differences.append("%d atoms before, %d after" % (len(old), len(new)))
    if by_site:
        if Counter(map(site_keyword, instructions(before))) != Counter(map(site_keyword, instructions(after))):
            differences.append("the other instructions differ")
    elif not same_instructions(instructions(before), instructions(after)):
        differences.append("the other instructions differ")
    for line in differences:
        print(line)
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], "--by-site" in sys.argv[3:]))
