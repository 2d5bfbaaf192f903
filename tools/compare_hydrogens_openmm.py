#!/usr/bin/python3
"""Compares the hydrogens of a completed molecule ("molAllAtXYZ.pdb") with those that
OpenMM's Modeller.addHydrogens places on the heavy atoms of the same input structure.

Usage: /usr/bin/python3 tools/compare_hydrogens_openmm.py INPUT.pdb molAllAtXYZ.pdb [limit]

INPUT.pdb is the structure the program read (its waters are left out); molAllAtXYZ.pdb is
the program's completed molecule. The hydrogens on one heavy atom are matched as a set (the
two programs number them differently). Left out, since their positions are not fixed by the
heavy atoms: methyl and ammonium groups (three hydrogens on one atom), hydroxyl and thiol
hydrogens (one hydrogen on O or S), and water. Heavy atoms whose hydrogen counts differ
(another protonation state) are listed apart. Exits 1 when a compared hydrogen lies farther
than `limit` (default 0.25 Å) from its partner.

Needs the Debian packages python3-simtk and libopenmm-plugins (tools/install-check-deps.sh).
"""
import itertools
import math
import sys

from openmm.app import ForceField, Modeller, PDBFile
from openmm.unit import angstrom

from model_files import pdb_atom_name


def ours(path):
    """{(residue index, heavy atom name): [hydrogen xyz]} and the heavy atoms, from our file."""
    residues = {}
    for line in open(path):
        if not line.startswith("ATOM  "):
            continue
        name, res = pdb_atom_name(line), line[17:21].strip()
        if res == "HOH":
            continue
        rnum = int(line[22:26])
        xyz = tuple(float(line[30 + 8 * k:38 + 8 * k]) for k in range(3))
        residues.setdefault(rnum, []).append((name, xyz))
    hyd = {}
    for rnum, atoms in residues.items():
        heavy = [(n, x) for n, x in atoms if not n.startswith("H")]
        for n, x in atoms:
            if n.startswith("H"):
                parent = min(heavy, key=lambda a: dist(a[1], x))[0]
                hyd.setdefault((rnum, parent), []).append(x)
    return hyd


def openmm_hydrogens(path):
    pdb = PDBFile(path)
    model = Modeller(pdb.topology, pdb.positions)
    model.deleteWater()
    # with a force field OpenMM relaxes the new hydrogens in it (bond lengths and angles of
    # the 1999 all-atom force field); without one its relaxation distorts them
    model.addHydrogens(ForceField("amber99sb.xml"), pH=7.0)
    pos = model.positions.value_in_unit(angstrom)
    hyd = {}
    for a, b in model.topology.bonds():
        for h, x in ((a, b), (b, a)):
            if h.element is not None and h.element.symbol == "H" and x.element.symbol != "H":
                key = (x.residue.index + 1, x.name)
                hyd.setdefault(key, []).append(tuple(pos[h.index]))
    return hyd


def dist(a, b):
    return math.sqrt(sum((p - q) ** 2 for p, q in zip(a, b)))


def best_match(hs, ks):
    """The pairing of two equal-sized sets with the smallest largest distance."""
    return min((max(dist(h, k) for h, k in zip(hs, perm)), [dist(h, k) for h, k in zip(hs, perm)])
               for perm in itertools.permutations(ks))[1]


def rotatable(key, n):
    return n == 3 or (n == 1 and key[1][0] in "OS")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    limit = float(sys.argv[3]) if len(sys.argv) > 3 else 0.25
    a, b = ours(sys.argv[2]), openmm_hydrogens(sys.argv[1])
    devs, differ, skipped = [], [], 0
    for key in sorted(set(a) | set(b)):
        ha, hb = a.get(key, []), b.get(key, [])
        if len(ha) != len(hb):
            differ.append((key, len(ha), len(hb)))
            continue
        if rotatable(key, len(ha)):
            skipped += len(ha)
            continue
        devs += [(d, key) for d in best_match(ha, hb)]
    devs.sort()
    n = len(devs)
    over = [d for d in devs if d[0] > limit]
    print(f"hydrogens compared: {n} (rotatable left out: {skipped})")
    if n:
        mean = sum(d for d, _ in devs) / n
        print(f"deviation: mean {mean:.3f} A, median {devs[n // 2][0]:.3f} A, "
              f"max {devs[-1][0]:.3f} A at residue {devs[-1][1][0]} {devs[-1][1][1]}")
    print(f"over {limit} A: {len(over)}")
    for d, key in over:
        print(f"  residue {key[0]:4d} {key[1]:4s} {d:.3f} A")
    for key, na, nb in differ:
        print(f"hydrogen count differs: residue {key[0]} {key[1]}: ours {na}, OpenMM {nb}")
    sys.exit(1 if over else 0)


if __name__ == "__main__":
    main()
