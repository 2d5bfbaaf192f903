#!/usr/bin/python3
"""OpenMM's GBSA-OBC figures for the generalized-Born benchmark (bench_bornGB).

The program completes 1UBQ (as tools/gen_sasa_reference.py does); the completed molecule goes
to OpenMM (amber96.xml with amber96_obc.xml, the molecule's own charges, which the two force
fields share) and gives:
  - the GBSA-OBC polar solvation energy (solute dielectric 6, solvent 80, no surface term),
    with no cut-off and with a 14 A cut-off, kcal/mol;
  - the processor time of one dynamics step with GBSA-OBC on the CPU platform, one thread:
    1 fs, bonds with hydrogen constrained, cut-off 12 A, Langevin at 300 K, 500 steps timed.
They are written to bench/solvation/openmm_gbsa_1ubq.txt, which the benchmark prints beside
its own figures.

    /usr/bin/python3 tools/openmm_gbsa_reference.py [path/to/zephalix]   # default build/zephalix

Needs python3-openmm and a built program; the benchmark needs neither.
"""
import os
import sys
import tempfile
import time

import openmm
from openmm import app, unit

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_sasa_reference import ROOT, completed_molecule  # noqa: E402
from openmm_bonded_counts import standard_pdb  # noqa: E402

KJ = unit.kilojoule_per_mole
KCAL_PER_KJ = 1.0 / 4.184


def our_charges(records):
    """The charges of our completed molecule (the last field of each ATOM record)."""
    return [float(l.split()[-1]) for l in records]


def polar_energy(pdb, charges, cutoff_nm):
    """GBSA-OBC energy with our charges, dielectrics 6 and 80, no surface term, kcal/mol."""
    ff = app.ForceField("amber96.xml", "amber96_obc.xml")
    method = app.NoCutoff if cutoff_nm is None else app.CutoffNonPeriodic
    kw = {} if cutoff_nm is None else {"nonbondedCutoff": cutoff_nm * unit.nanometer}
    system = ff.createSystem(pdb.topology, nonbondedMethod=method, constraints=None, **kw)
    gb = next(f for f in system.getForces() if isinstance(f, openmm.GBSAOBCForce))
    for f in list(system.getForces()):
        f.setForceGroup(1 if isinstance(f, openmm.GBSAOBCForce) else 0)
    for i, q in enumerate(charges):
        _, radius, scale = gb.getParticleParameters(i)
        gb.setParticleParameters(i, q, radius, scale)
    gb.setSoluteDielectric(6.0)
    gb.setSolventDielectric(80.0)
    gb.setSurfaceAreaEnergy(0.0)
    platform = openmm.Platform.getPlatformByName("CPU")
    ctx = openmm.Context(system, openmm.VerletIntegrator(0.001), platform, {"Threads": "1"})
    ctx.setPositions(pdb.positions)
    return ctx.getState(getEnergy=True, groups={1}).getPotentialEnergy().value_in_unit(KJ) * KCAL_PER_KJ


def step_time(pdb, steps=500):
    """Processor time of one GBSA-OBC dynamics step, ms (CPU platform, one thread)."""
    ff = app.ForceField("amber96.xml", "amber96_obc.xml")
    system = ff.createSystem(pdb.topology, nonbondedMethod=app.CutoffNonPeriodic,
                             nonbondedCutoff=1.2 * unit.nanometer, constraints=app.HBonds)
    integrator = openmm.LangevinIntegrator(300 * unit.kelvin, 1.0 / unit.picosecond, 0.001 * unit.picosecond)
    platform = openmm.Platform.getPlatformByName("CPU")
    ctx = openmm.Context(system, integrator, platform, {"Threads": "1"})
    ctx.setPositions(pdb.positions)
    openmm.LocalEnergyMinimizer.minimize(ctx, 10.0, 200)
    ctx.setVelocitiesToTemperature(300 * unit.kelvin)
    integrator.step(50)
    t0 = time.process_time()
    integrator.step(steps)
    return (time.process_time() - t0) * 1000.0 / steps


def main():
    binary = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "zephalix"))
    records = completed_molecule(binary, "1ubq", False)
    with tempfile.NamedTemporaryFile("w", suffix=".pdb") as f:
        f.writelines(records)
        f.flush()
        pdb = app.PDBFile(standard_pdb(f.name))
    charges = our_charges(records)
    e_full = polar_energy(pdb, charges, None)
    e_cut = polar_energy(pdb, charges, 1.4)
    ms = step_time(pdb)
    path = os.path.join(ROOT, "bench", "solvation", "openmm_gbsa_1ubq.txt")
    with open(path, "w") as out:
        out.write("# OpenMM %s GBSA-OBC on 1UBQ completed by the program (%d atoms), written by\n"
                  "# tools/openmm_gbsa_reference.py: amber96 + amber96_obc, our charges, dielectrics 6/80,\n"
                  "# no surface term; step: CPU platform, 1 thread, 1 fs, HBonds, 12 A, Langevin 300 K.\n"
                  % (openmm.__version__, len(records)))
        out.write("polarNoCutoff %.2f\n" % e_full)
        out.write("polarCutoff14 %.2f\n" % e_cut)
        out.write("stepMs12 %.2f\n" % ms)
    print("polar energy %.2f kcal/mol (no cut-off), %.2f (14 A); %.2f ms per step -> %s"
          % (e_full, e_cut, ms, os.path.relpath(path, ROOT)))


if __name__ == "__main__":
    main()
