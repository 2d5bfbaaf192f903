#!/usr/bin/python3
"""How an independent PDB reader (OpenMM) reads the completed molecule the program writes.

Runs the program on tests/data/model/twoChains.pdb (residues 1-3 of chains A and B of 2HHB,
heavy atoms as deposited) with an empty parameter file, reads the "molAllAtXYZ.pdb" it
writes with OpenMM's PDBFile, and writes the reference tests/data/model/twoChains_openmm_read.txt
that the test ReadBack.WrittenNamesAsAnotherPdbReaderReadsThem compares the program's output
with: the chains PDBFile finds, and per atom the serial, chain, residue name (as parsed) and
number, the atom name and alternate-location indicator of OpenMM's PDB parser (PdbStructure,
names as they stand) and the atom name PDBFile gives after its own renaming tables.

Usage: /usr/bin/python3 tools/openmm_read_written_pdb.py [path/to/zephalix]   (default build/zephalix)
Needs Debian python3-openmm; not run by CTest.
"""
import os
import sys
import tempfile

from openmm.app import PDBFile
from openmm.app.internal.pdbstructure import PdbStructure

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_sasa_reference import ROOT, written_molecule  # noqa: E402

FIXTURE = os.path.join(ROOT, "tests", "data", "model", "twoChains.pdb")
REFERENCE = os.path.join(ROOT, "tests", "data", "model", "twoChains_openmm_read.txt")


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "zephalix"))
    with open(FIXTURE) as f:
        text = written_molecule(program, f.read())
    with tempfile.NamedTemporaryFile("w", suffix=".pdb", delete=False) as f:
        f.write(text)
        path = f.name
    pdb = PDBFile(path)
    with open(path) as f:
        raw = PdbStructure(f)
    os.unlink(path)
    raw_atoms = [a for chain in raw.iter_chains() for r in chain.iter_residues() for a in r.iter_atoms()]
    atoms = list(pdb.topology.atoms())
    assert len(raw_atoms) == len(atoms)
    with open(REFERENCE, "w") as out:
        out.write("# molAllAtXYZ.pdb of tests/data/model/twoChains.pdb as OpenMM reads it; written by\n")
        out.write("# tools/openmm_read_written_pdb.py (OpenMM %s PDBFile and PdbStructure).\n" % __import__("openmm").__version__)
        out.write("# chains: their ids in order; atom: serial chain residue-as-parsed number name-as-parsed altloc name-after-PDBFile\n")
        out.write("chains %s\n" % " ".join(c.id for c in pdb.topology.chains()))
        for a, r in zip(atoms, raw_atoms):
            alt = r.alternate_location_indicator.strip() or "-"
            out.write("atom %s %s %s %s %s %s %s\n" % (a.id, a.residue.chain.id, r.residue_name, a.residue.id,
                                                        r.get_name(), alt, a.name))
    print("%s: %d atoms, %d chains" % (REFERENCE, len(atoms), pdb.topology.getNumChains()))


if __name__ == "__main__":
    main()
