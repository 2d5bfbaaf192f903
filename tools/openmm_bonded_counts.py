#!/usr/bin/python3
"""Bonded-term counts of a protein as an independent engine (OpenMM) lists them.

For a PDB file of a protein it prints the number of HarmonicBondForce terms (bonds),
HarmonicAngleForce terms (angles), the distinct proper torsions (1-2-3-4 quadruples of the
bond graph, each counted once whatever its direction), the bonds that contain a hydrogen
(OpenMM's constraints with constraints=HBonds) and the degrees of freedom with those
constraints, in the Amber force field of the library's family (amber96.xml). Waters and ions
are removed first.

  /usr/bin/python3 tools/openmm_bonded_counts.py --ours molAllAtXYZ.pdb
      counts of a completed molecule of our own, read in its own column layout (atom name
      from column 14, the force-field type and charge after the coordinates) and handed to
      OpenMM as a standard PDB file (with --rebuild-hydrogens its hydrogens are replaced by
      OpenMM's own);
  /usr/bin/python3 tools/openmm_bonded_counts.py --add-hydrogens tests/data/pdb/1ubq.pdb \\
      --fixture tests/data/model/1ubq_openmm_topology.txt
      completes a heavy-atom structure with OpenMM's hydrogens and writes the topology
      (atoms, bonds in OpenMM's order) and the counts as a fixture for the bonded-list tests;
  /usr/bin/python3 tools/openmm_bonded_counts.py --ours molAllAtXYZ.pdb \\
      --bond-params tests/data/model/1ubq_openmm_bondpar.txt
      also writes OpenMM's parameters of every bond of our completed molecule, the atoms named
      by residue number and atom name as our file gives them, b0 in A and Kb in kcal/mol/A2
      of E = Kb (b - b0)^2 (OpenMM's k/2, from kJ/mol/nm2), as a fixture for the parameter tests.

Needs the Debian package python3-simtk (OpenMM 7.x); run it with /usr/bin/python3.
"""
import argparse
import sys
import tempfile

try:
    import openmm
    from openmm import app
except ImportError:  # OpenMM before 7.6
    from simtk import openmm
    from simtk.openmm import app

from model_files import pdb_atom_name

FORCE_FIELD = "amber96.xml"
SOLVENT = {"HOH", "WAT", "NA", "CL", "K", "MG", "CA", "ZN", "SOD", "CLA"}


def standard_pdb(path):
    """Our completed-molecule file rewritten as standard PDB records (a temporary file); a
    chain ends at a TER record and after the OXT atom of its last residue."""
    out = tempfile.NamedTemporaryFile("w", suffix=".pdb", delete=False)
    chain_break = False
    for line in open(path):
        if line.startswith("TER"):
            chain_break = True
            continue
        if not line.startswith("ATOM  "):
            continue
        if chain_break:
            out.write("TER\n")
            chain_break = False
        serial, name = int(line[6:11]), pdb_atom_name(line)
        chain_break = name == "OXT"
        res, chain, rnum = line[17:21].strip(), line[21], int(line[22:26])
        xyz = [float(line[30 + 8 * k:38 + 8 * k]) for k in range(3)]
        field = name if len(name) == 4 else " " + name
        out.write("ATOM  %5d %-4s %3s %1s%4d    %8.3f%8.3f%8.3f  1.00  0.00          %2s\n"
                  % (serial, field, res, chain, rnum, *xyz, name[0]))
    out.write("END\n")
    out.close()
    return out.name


def load(path, add_hydrogens, rebuild_hydrogens):
    pdb = app.PDBFile(path)
    modeller = app.Modeller(pdb.topology, pdb.positions)
    modeller.delete([r for r in modeller.topology.residues() if r.name in SOLVENT])
    ff = app.ForceField(FORCE_FIELD)
    if rebuild_hydrogens:
        modeller.delete([a for a in modeller.topology.atoms()
                         if a.element is not None and a.element.symbol == "H"])
    if add_hydrogens or rebuild_hydrogens:
        modeller.addHydrogens(ff, pH=7.0)
    return modeller, ff


def distinct_torsions(topology):
    nbr = {}
    for b in topology.bonds():
        i, j = b[0].index, b[1].index
        nbr.setdefault(i, set()).add(j)
        nbr.setdefault(j, set()).add(i)
    quads = set()
    for b in topology.bonds():
        j, k = b[0].index, b[1].index
        for i in nbr[j] - {k}:
            for m in nbr[k] - {j}:
                if i == m:
                    continue
                q = (i, j, k, m)
                quads.add(min(q, q[::-1]))
    return len(quads)


def counts(modeller, ff):
    top = modeller.topology
    system = ff.createSystem(top, nonbondedMethod=app.NoCutoff, constraints=None,
                             rigidWater=False, removeCMMotion=False)
    n = {"atoms": top.getNumAtoms(), "residues": top.getNumResidues()}
    for f in system.getForces():
        if isinstance(f, openmm.HarmonicBondForce):
            n["bonds"] = f.getNumBonds()
        elif isinstance(f, openmm.HarmonicAngleForce):
            n["angles"] = f.getNumAngles()
        elif isinstance(f, openmm.PeriodicTorsionForce):
            n["periodicTorsionTerms"] = f.getNumTorsions()
    n["properTorsions"] = distinct_torsions(top)
    for name, mode in (("hydrogenBonds", app.HBonds), ("allBonds", app.AllBonds)):
        s = ff.createSystem(top, nonbondedMethod=app.NoCutoff, constraints=mode,
                            rigidWater=False, removeCMMotion=False)
        n[name] = s.getNumConstraints()
    n["freedomHBonds"] = 3 * n["atoms"] - n["hydrogenBonds"]
    return n


def write_fixture(path, modeller, n):
    top = modeller.topology
    with open(path, "w") as out:
        out.write("# Topology of a protein completed by OpenMM (%s) and the counts it lists;\n"
                  % FORCE_FIELD)
        out.write("# written by tools/openmm_bonded_counts.py. ATOM index residue name; BOND i j.\n")
        for key in ("atoms", "bonds", "angles", "properTorsions", "hydrogenBonds", "allBonds"):
            out.write("COUNT %s %d\n" % (key, n[key]))
        for a in top.atoms():
            out.write("ATOM %d %d %s\n" % (a.index + 1, a.residue.index + 1, a.name))
        for b in top.bonds():
            out.write("BOND %d %d\n" % (b[0].index + 1, b[1].index + 1))


def write_bond_params(path, ours_path, modeller, ff):
    """OpenMM's HarmonicBondForce terms, atoms named as in our file (atom order is kept)."""
    names = [(int(l[22:26]), pdb_atom_name(l)) for l in open(ours_path) if l.startswith("ATOM  ")]
    system = ff.createSystem(modeller.topology, nonbondedMethod=app.NoCutoff, constraints=None,
                             rigidWater=False, removeCMMotion=False)
    bonds = next(f for f in system.getForces() if isinstance(f, openmm.HarmonicBondForce))
    nm, kj = openmm.unit.nanometer, openmm.unit.kilojoule_per_mole / openmm.unit.nanometer ** 2
    with open(path, "w") as out:
        out.write("# Bond parameters of OpenMM (%s) on a completed molecule of ours;\n" % FORCE_FIELD)
        out.write("# written by tools/openmm_bonded_counts.py --bond-params.\n")
        out.write("# BOND res1 name1 res2 name2 b0(A) Kb(kcal/mol/A2) of E = Kb (b - b0)^2\n")
        for k in range(bonds.getNumBonds()):
            i, j, length, kb = bonds.getBondParameters(k)
            b0 = length.value_in_unit(nm) * 10.0
            kcal = kb.value_in_unit(kj) / 2.0 / 4.184 / 100.0
            out.write("BOND %d %s %d %s %.5f %.4f\n" % (*names[i], *names[j], b0, kcal))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("pdb")
    p.add_argument("--add-hydrogens", action="store_true")
    p.add_argument("--rebuild-hydrogens", action="store_true")
    p.add_argument("--fixture")
    p.add_argument("--ours", action="store_true")
    p.add_argument("--bond-params")
    args = p.parse_args()
    ours_path = args.pdb
    if args.ours:
        args.pdb = standard_pdb(args.pdb)
    elif args.bond_params:
        p.error("--bond-params needs --ours")
    modeller, ff = load(args.pdb, args.add_hydrogens, args.rebuild_hydrogens)
    n = counts(modeller, ff)
    for key, value in n.items():
        print("%-22s %d" % (key, value))
    if args.fixture:
        write_fixture(args.fixture, modeller, n)
    if args.bond_params:
        write_bond_params(args.bond_params, ours_path, modeller, ff)
    return 0


if __name__ == "__main__":
    sys.exit(main())
