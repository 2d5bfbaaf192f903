#!/usr/bin/python3
"""Writes the test structures with hydrogens placed by another program (OpenMM's Modeller), as
users bring them: deposited heavy atoms, every hydrogen from OpenMM under the names its PDB
writer gives them (the PDB's H, H2, H3 at a chain start).

Usage: /usr/bin/python3 tools/gen_hydrogenated_fixtures.py   (from the project root)

Writes into tests/data/model/:
- 1ubq_h_openmm.pdb: ubiquitin (1UBQ, ATOM records), hydrogenated;
- 1ubq_cap_break_h_openmm.pdb: the same with MET 1 made an acetyl cap (HETATM ACE: its CA
  as CH3, its C and O) and residues 35-37 left out (a chain break), hydrogenated: GLN 2 after
  the cap and ILE 38 after the break carry only their backbone H, as in a chain's inside;
- 1hel_h_openmm.pdb: lysozyme (1HEL, ATOM records, four disulfides), hydrogenated.
Hydrogens are placed with the amber99sb force field at pH 7 (OpenMM then relaxes them in it).

Needs the Debian packages python3-simtk and libopenmm-plugins (tools/install-check-deps.sh).
"""
import io
import os

from openmm.app import ForceField, Modeller, PDBFile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PDB = os.path.join(ROOT, "tests", "data", "pdb")
OUT = os.path.join(ROOT, "tests", "data", "model")


def atom_lines(name):
    """The ATOM and TER records of a test entry up to its first END line."""
    out = []
    for line in open(os.path.join(PDB, name)):
        if line.startswith("END"):
            break
        if line.startswith(("ATOM  ", "TER")):
            out.append(line.rstrip("\n"))
    return out


def with_cap_and_break(lines):
    """MET 1 as an ACE cap (CA -> CH3, C, O), residues 35-37 left out."""
    out = []
    for line in lines:
        if not line.startswith("ATOM  "):
            out.append(line)
            continue
        res = int(line[22:26])
        name = line[12:16]
        if res == 1:
            if name not in (" CA ", " C  ", " O  "):
                continue
            new = " CH3" if name == " CA " else name
            line = "HETATM" + line[6:12] + new + " ACE" + line[20:]
        elif 35 <= res <= 37:
            continue
        out.append(line)
    return out


def hydrogenated(lines, path, note):
    pdb = PDBFile(io.StringIO("\n".join(lines + ["END"]) + "\n"))
    model = Modeller(pdb.topology, pdb.positions)
    model.addHydrogens(ForceField("amber99sb.xml"), pH=7.0)
    with open(path, "w") as f:
        f.write("REMARK   1 %s\n" % note)
        f.write("REMARK   1 HYDROGENS PLACED BY OPENMM MODELLER (AMBER99SB, PH 7):"
                " TOOLS/GEN_HYDROGENATED_FIXTURES.PY\n")
        PDBFile.writeFile(model.topology, model.positions, f, keepIds=True)
    print(path, sum(1 for _ in model.topology.atoms()), "atoms")


def main():
    ubq = atom_lines("1ubq.pdb")
    hydrogenated(ubq, os.path.join(OUT, "1ubq_h_openmm.pdb"), "1UBQ ATOM RECORDS")
    hydrogenated(with_cap_and_break(ubq), os.path.join(OUT, "1ubq_cap_break_h_openmm.pdb"),
                 "1UBQ, MET 1 AS AN ACE CAP, RESIDUES 35-37 LEFT OUT")
    hydrogenated(atom_lines("1hel.pdb"), os.path.join(OUT, "1hel_h_openmm.pdb"), "1HEL ATOM RECORDS")


if __name__ == "__main__":
    main()
