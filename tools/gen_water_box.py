#!/usr/bin/python3
"""Writes dat/spc216.amb.dat, the water box that the explicit water shell tiles.

Source: spc216.gro, the classic box of 216 SPC waters equilibrated at 300 K, edge 1.86206 nm
(Debian package gromacs-data, /usr/share/gromacs/top/spc216.gro; LGPL-2.1). Coordinates are
turned from nm into Angstrom. The source box is centred on the origin already, as the tiling
needs (it lays copies of the box with their centres on a grid): the generator checks that
every atom lies within the edge of the origin and that the centroid is within 0.2 A of it. Atoms are named O, H1, H2,
residue HOH, in the source order (oxygen first in every water).

Layout of each atom line: (A6,I5,2X,A4,A4,A1,I4,4X,3F8.3,2X,A2,1X,F8.5): "ATOM  ", serial,
atom name, residue name, chain, water number, x, y, z, force-field type and charge. The type
and charge columns are not read by the program (it gives the waters OW/HW and -0.834/0.417
itself); they hold the same values here.

Run: /usr/bin/python3 tools/gen_water_box.py   (from the source tree; writes dat/spc216.amb.dat)
"""
import os
import sys

SRC = os.environ.get("WATERBOX_GRO", "/usr/share/gromacs/top/spc216.gro")
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "dat", "spc216.amb.dat")
NAMES = ("O", "H1", "H2")
TYPES = (("OW", -0.834), ("HW", 0.417), ("HW", 0.417))


def main():
    with open(SRC) as f:
        lines = f.read().splitlines()
    n = int(lines[1])
    edge = [float(v) * 10.0 for v in lines[2 + n].split()]
    if n != 648 or len(edge) != 3 or any(abs(e - 18.6206) > 1e-6 for e in edge):
        sys.exit("gen_water_box: expected 648 atoms in a box of edge 1.86206 nm")
    centroid = [0.0, 0.0, 0.0]
    out = [
        "# Water box of the explicit water shell: 216 SPC waters at 300 K, edge 18.6206 A,",
        "# centred on the origin. Source: spc216.gro of gromacs-data (LGPL-2.1), nm -> A.",
        "# Written by tools/gen_water_box.py; do not edit.",
    ]
    for k in range(n):
        line = lines[2 + k]
        name = line[10:15].strip()
        want = ("OW", "HW1", "HW2")[k % 3]
        if name != want:
            sys.exit(f"gen_water_box: atom {k + 1} is {name}, expected {want}")
        xyz = [float(line[20 + 8 * c:28 + 8 * c]) * 10.0 for c in range(3)]
        if any(abs(v) > edge[c] for c, v in enumerate(xyz)):
            sys.exit(f"gen_water_box: atom {k + 1} lies outside the centred box")
        for c in range(3):
            centroid[c] += xyz[c] / n
        t, q = TYPES[k % 3]
        out.append("%-6s%5d  %-4s%-4s%1s%4d    %8.3f%8.3f%8.3f  %-2s %8.5f"
                   % ("ATOM", k + 1, NAMES[k % 3], "HOH", "W", k // 3 + 1, *xyz, t, q))
    if any(abs(c) > 0.2 for c in centroid):
        sys.exit(f"gen_water_box: the box is not centred (centroid {centroid})")
    out.append("END")
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
