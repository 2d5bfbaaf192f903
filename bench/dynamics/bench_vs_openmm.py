#!/usr/bin/python3
"""The program's dynamics step side by side with OpenMM's CPU platform on one thread.

For villin (1VII), ubiquitin (1UBQ), lysozyme (1HEL) and haemoglobin (2HHB) of
tests/data/pdb, the program completes the molecule (molAllAtXYZ.pdb) and runs the dynamics of
the example job (examples/ubiquitin/ZovuPar.inp: single energy, 20 minimisation steps, then
1 fs steps with SHAKE on the bonds with hydrogen, the Coulomb force between the cut-offs every
second step, pair lists every 10 steps, output every 100 steps); OpenMM steps the same
completed molecule (atoms and coordinates of molAllAtXYZ.pdb, force field amber96.xml, the
library's family) with a 12 A cut-off (CutoffNonPeriodic), constraints on the bonds with
hydrogen and a 1 fs Verlet integrator, on its CPU platform with one thread.

Times are processor time per step: for the program the difference of two whole runs that
differ only by --steps time steps (everything else, the set-up included, cancels), for
OpenMM the steps of one integrator call after 100 steps of warm-up. The two engines are timed
in turn, --reps times per molecule, and the least time of each is kept; the table gives them
and their ratio (program / OpenMM).

  /usr/bin/python3 bench/dynamics/bench_vs_openmm.py [--binary build/zephalix]
      [--steps 1000] [--reps 3] [--molecules 1vii 1ubq 1hel 2hhb]

Needs the Debian packages python3-openmm (7.x) and libopenmm-plugins, which
tools/install-check-deps.sh installs, and a built program (make build).
"""
import argparse
import os
import re
import resource
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

try:
    import openmm
    from openmm import app, unit
except ImportError:  # OpenMM before 7.6
    from simtk import openmm, unit
    from simtk.openmm import app

from openmm_bonded_counts import FORCE_FIELD, standard_pdb  # noqa: E402

MOLECULES = {"1vii": "villin", "1ubq": "ubiquitin", "1hel": "lysozyme", "2hhb": "haemoglobin"}
EXAMPLE = os.path.join(ROOT, "examples", "ubiquitin", "ZovuPar.inp")
WARM_UP = 100


def example_parameters(nstep):
    """The example's parameter file with nstep dynamics steps."""
    text = open(EXAMPLE).read()
    text, n = re.subn(r"^\$runMDnstep .*$", "$runMDnstep %d" % nstep, text, flags=re.M)
    if n != 1:
        sys.exit("bench_vs_openmm: no $runMDnstep line in " + EXAMPLE)
    return text


def children_cpu():
    u = resource.getrusage(resource.RUSAGE_CHILDREN)
    return u.ru_utime + u.ru_stime


def run_program(binary, folder, nstep):
    """Processor seconds of one whole run of the program in folder with nstep steps."""
    with open(os.path.join(folder, "ZovuPar.inp"), "w") as f:
        f.write(example_parameters(nstep))
    env = dict(os.environ, ZEPHALIXHOME="home")  # a short data-file path
    before = children_cpu()
    r = subprocess.run([binary, "-c", "molec.pdb", "-i", "ZovuPar.inp"], cwd=folder, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if r.returncode != 0:
        sys.exit("bench_vs_openmm: the program stopped with status %d in %s" % (r.returncode, folder))
    return children_cpu() - before


def openmm_context(completed):
    """OpenMM's simulation of the completed molecule, minimised a little and warmed up."""
    pdb = app.PDBFile(standard_pdb(completed))
    ff = app.ForceField(FORCE_FIELD)
    system = ff.createSystem(pdb.topology, nonbondedMethod=app.CutoffNonPeriodic,
                             nonbondedCutoff=1.2 * unit.nanometer, constraints=app.HBonds)
    integrator = openmm.VerletIntegrator(0.001 * unit.picoseconds)
    platform = openmm.Platform.getPlatformByName("CPU")
    context = openmm.Context(system, integrator, platform, {"Threads": "1"})
    context.setPositions(pdb.positions)
    openmm.LocalEnergyMinimizer.minimize(context, 10.0, 100)
    context.setVelocitiesToTemperature(300.0 * unit.kelvin)
    integrator.step(WARM_UP)
    return pdb.topology.getNumAtoms(), context, integrator


def openmm_step(integrator, nstep):
    t0 = time.process_time()
    integrator.step(nstep)
    return (time.process_time() - t0) / nstep


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "zephalix"))
    p.add_argument("--steps", type=int, default=1000)
    p.add_argument("--reps", type=int, default=3)
    p.add_argument("--molecules", nargs="+", default=list(MOLECULES), choices=list(MOLECULES))
    a = p.parse_args()
    binary = os.path.abspath(a.binary)
    rows = []
    for code in a.molecules:
        folder = tempfile.mkdtemp(prefix="zx_vs_openmm_")
        try:
            os.symlink(ROOT, os.path.join(folder, "home"))
            shutil.copy(os.path.join(ROOT, "tests", "data", "pdb", code + ".pdb"),
                        os.path.join(folder, "molec.pdb"))
            run_program(binary, folder, 0)  # completes the molecule: molAllAtXYZ.pdb
            natom, context, integrator = openmm_context(os.path.join(folder, "molAllAtXYZ.pdb"))
            ours, theirs = [], []
            for _ in range(a.reps):
                short = run_program(binary, folder, WARM_UP)
                long = run_program(binary, folder, WARM_UP + a.steps)
                ours.append((long - short) / a.steps)
                theirs.append(openmm_step(integrator, a.steps))
            rows.append((MOLECULES[code], code, natom, min(ours), min(theirs)))
            del context, integrator
        finally:
            shutil.rmtree(folder)
        name, code, natom, t1, t2 = rows[-1]
        print("%-12s %s %5d atoms: program %.3f ms/step, OpenMM %.3f ms/step, ratio %.2f"
              % (name, code, natom, t1 * 1e3, t2 * 1e3, t1 / t2), flush=True)
    print()
    print("processor time per step, least of %d, %d steps; OpenMM %s CPU platform, 1 thread, 12 A"
          % (a.reps, a.steps, openmm.__version__))
    print("%-12s %-5s %6s %12s %12s %7s" % ("molecule", "PDB", "atoms", "program ms", "OpenMM ms", "ratio"))
    for name, code, natom, t1, t2 in rows:
        print("%-12s %-5s %6d %12.3f %12.3f %7.2f" % (name, code, natom, t1 * 1e3, t2 * 1e3, t1 / t2))


if __name__ == "__main__":
    main()
