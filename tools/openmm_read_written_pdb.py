#!/usr/bin/python3
"""How independent PDB readers (OpenMM, and freesasa where installed) read the files the program writes.

Check (the default; CTest runs it as written_pdb_read_whole): runs every example job of
examples/ and a shell job (residues 1-24 of tests/data/pdb/1ubq.pdb, charge -2, with the counter-ion and water shells,
bridging waters, the surface dots, the Gaussian shell and generalized Born, a single energy,
a short minimisation and dynamics), each in a fresh folder with the source tree as data home,
and reads back every PDB file the job wrote:
  - OpenMM's PDBFile loads every ATOM/HETATM record as an atom (a name whose fourth character
    stands in column 17 is taken as an alternate location and its atom dropped);
  - every residue that has hydrogens matches a template of Amber14 (amber14-all.xml with
    TIP3P-FB water), the files of the dot surface aside (their atoms are dots);
  - with freesasa installed: it takes every heavy atom of every file and reads its element.
The faults of two writers whose layouts other files rely on are known and listed (KNOWN):
they are printed, and any other fault fails the check.
Exit status 1 when a file fails (each failure is listed), 0 otherwise.

Reference (--reference): runs the program on tests/data/model/twoChains.pdb (residues 1-3 of
chains A and B of 2HHB, heavy atoms as deposited) with an empty parameter file, reads the
"molAllAtXYZ.pdb" it writes with OpenMM's PDBFile, and writes the reference
tests/data/model/twoChains_openmm_read.txt that the test
ReadBack.WrittenNamesAsAnotherPdbReaderReadsThem compares the program's output with: the
chains PDBFile finds, and per atom the serial, chain, residue name (as parsed) and number,
the atom name and alternate-location indicator of OpenMM's PDB parser (PdbStructure, names as
they stand) and the atom name PDBFile gives after its own renaming tables.

Usage: /usr/bin/python3 tools/openmm_read_written_pdb.py [--reference] [path/to/zephalix]
       (default build/zephalix). Needs Debian python3-openmm (tools/install-check-deps.sh).
"""
import glob
import os
import re
import warnings
import shutil
import subprocess
import sys
import tempfile

from openmm.app import PDBFile, ForceField
from openmm.app import element as elem
from openmm.app.internal.pdbstructure import PdbStructure

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_sasa_reference import ROOT, written_molecule  # noqa: E402

FIXTURE = os.path.join(ROOT, "tests", "data", "model", "twoChains.pdb")
REFERENCE = os.path.join(ROOT, "tests", "data", "model", "twoChains_openmm_read.txt")

# The shell job: every solvation model on, and the stages that write structures.
SHELL_JOB = """$coIonShell
$SolvateExWat 4.0
$SolvWbrg
$writeSASxyz
$SolvGS
$SolvGBorn
$engCalc
$engOptim
$nOptStep 3
$doZOvu
$runMDnstep 20
$nwtra 10
"""
DOT_FILES = ("molSASXYZ.pdb",)  # surface dots, not atoms: no templates, no areas
# Faults of writers whose layouts other files rely on, known and listed here so that any new
# one fails the check (a known fault that no longer shows is reported, to be taken out):
KNOWN = {
    # the dots of one atom share the name "DOT " in the residue of their atom, and OpenMM
    # stops at the END after the dots (the per-atom areas follow it)
    ("molSASXYZ.pdb", "OpenMM loads"),
    # the final structure is the restart file: velocities in columns 56-79
    ("molMdFin.pdb", "freesasa"),
}


def reference(program):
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


def run_job(program, files, args, folder):
    """Runs the program in `folder` with `files` (name -> text or source path); its exit status."""
    os.symlink(ROOT, os.path.join(folder, "home"))
    for name, src in files.items():
        if os.path.isfile(src):
            shutil.copy(src, os.path.join(folder, name))
        else:
            with open(os.path.join(folder, name), "w") as f:
                f.write(src)
    env = dict(os.environ, ZEPHALIXHOME="home")
    done = subprocess.run([program] + args, cwd=folder, env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, universal_newlines=True)
    return done.returncode, done.stdout


def atom_records(path):
    with open(path) as f:
        return sum(1 for line in f if line.startswith(("ATOM", "HETATM")))


def check_file(path, forcefield, freesasa):
    """The faults of one written file as other programs read it (empty when none). Of a series
    of numbered snapshots (one writer, one layout) only the first is matched to templates and
    read by freesasa; every one is loaded."""
    name = os.path.basename(path)
    later_snapshot = re.search(r"\d{4}\.pdb$", name) is not None and not name.endswith("0001.pdb")
    faults = []
    want = atom_records(path)
    try:
        pdb = PDBFile(path)
    except Exception as e:  # noqa: BLE001 (any failure to read is the finding)
        return ["%s: OpenMM cannot read it: %s" % (name, e)]
    got = pdb.topology.getNumAtoms()
    if got != want:
        faults.append("%s: OpenMM loads %d of its %d atom records" % (name, got, want))
    if any(name.endswith(d) for d in DOT_FILES) or later_snapshot:
        return faults
    unmatched = forcefield.getUnmatchedResidues(pdb.topology)
    for r in unmatched:
        if any(a.element == elem.hydrogen for a in r.atoms()):
            faults.append("%s: residue %s %s (chain %s) with hydrogens matches no Amber14 template: atoms %s"
                          % (name, r.name, r.id, r.chain.id, " ".join(a.name for a in r.atoms())))
    if freesasa:
        # freesasa takes the heavy atoms (its radii know no hydrogens); a residue name its
        # classifier does not know (HIE, ION) only costs a warning, an element it cannot
        # read is a fault.
        heavy = sum(1 for a in pdb.topology.atoms() if a.element != elem.hydrogen)
        done = subprocess.run([freesasa, "--hetatm", "--format=pdb", path], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, universal_newlines=True)
        used = sum(1 for l in done.stdout.splitlines() if l.startswith(("ATOM", "HETATM")))
        unread = [l for l in done.stderr.splitlines() if "can't guess" in l]
        if done.returncode != 0 or used != heavy or unread:
            faults.append("%s: freesasa (exit %d) takes %d of its %d heavy atoms, %d elements unread%s"
                          % (name, done.returncode, used, heavy, len(unread), (": " + unread[0]) if unread else ""))
    return faults


def jobs():
    """(name, files, arguments) of every example job and of the shell job."""
    found = []
    for folder in sorted(glob.glob(os.path.join(ROOT, "examples", "*", "ZovuPar.inp"))):
        here = os.path.dirname(folder)
        files = {f: os.path.join(here, f) for f in os.listdir(here) if f != "README.md"}
        found.append((os.path.basename(here), files, ["-c", "1ubq.pdb", "-i", "ZovuPar.inp"]))
    found.append(("shell (1UBQ 1-24)", {"molec.pdb": ubiquitin_head(), "ZovuPar.inp": SHELL_JOB},
                  ["-c", "molec.pdb", "-i", "ZovuPar.inp"]))
    return found


def ubiquitin_head():
    """Residues 1-24 of 1UBQ (net charge -2, so the shell job places ions), then END."""
    with open(os.path.join(ROOT, "tests", "data", "pdb", "1ubq.pdb")) as f:
        atoms = [l for l in f if l.startswith("ATOM") and 1 <= int(l[22:26]) <= 24]
    return "".join(atoms) + "END\n"


def check(program):
    warnings.simplefilter("ignore")  # PdbStructure's warning per duplicate atom (the dots)
    forcefield = ForceField("amber14-all.xml", "amber14/tip3pfb.xml")
    freesasa = shutil.which("freesasa")
    faults, nfiles = [], 0
    for name, files, args in jobs():
        with tempfile.TemporaryDirectory() as folder:
            status, out = run_job(program, files, args, folder)
            if status != 0:
                faults.append("%s: exit status %d: %s" % (name, status, out.strip().splitlines()[-1:]))
                continue
            written = sorted(p for p in glob.glob(os.path.join(folder, "*.pdb")) if os.path.basename(p) not in files)
            if not written:
                faults.append("%s: no PDB file written" % name)
            for path in written:
                nfiles += 1
                found = check_file(path, forcefield, freesasa)
                known = [f for f in found if any(f.startswith(k + ": " + what) for k, what in KNOWN)]
                for f in known:
                    print("known: %s: %s" % (name, f))
                found = [f for f in found if f not in known]
                faults += ["%s: %s" % (name, f) for f in found]
                print("%s: %s: %d atoms%s" % (name, os.path.basename(path), atom_records(path),
                                              "" if not found else ": %d faults" % len(found)))
    for f in faults:
        print("FAULT: " + f)
    print("%d files read back, %d faults%s" % (nfiles, len(faults), "" if freesasa else " (freesasa not installed)"))
    return 1 if faults else 0


def main():
    args = sys.argv[1:]
    ref = "--reference" in args
    args = [a for a in args if a != "--reference"]
    program = os.path.abspath(args[0] if args else os.path.join(ROOT, "build", "zephalix"))
    if ref:
        reference(program)
        return 0
    return check(program)


if __name__ == "__main__":
    sys.exit(main())
