#!/usr/bin/python3
"""Independent eigen-solutions for the essential-mode analysis, with numpy's eigh
(Debian python3-numpy; run with /usr/bin/python3).

  essmode_numpy.py reference OUT   writes the four-snapshot test ensemble and numpy's
                                   eigenpairs of its covariance (the committed file
                                   tests/data/dynamics/essModeEnsemble4.txt)
  essmode_numpy.py run FOLDER [first [last]]
                                   the largest eigenvalues of the CA covariance of the
                                   snapshot files FOLDER/molMdResNNNN.pdb first..last, read
                                   as written (3 decimals), against the eigenvalues of the
                                   first three modes that the program wrote (mode files)

The covariance is the one of the program: the mean over the snapshots of the products of
the deviations from the average structure, divided by the number of snapshots (not by one
less). An eigenvector's sign is fixed as the program fixes it: its component of largest
magnitude (the first of equal ones) is positive.
"""
import glob
import os
import random
import sys

import numpy as np

from model_files import pdb_atom_name

NAMES = ["N", "CA", "C", "O"]


def covariance(x):
    """x: snapshots × coordinates; the covariance over the snapshots, divided by S."""
    d = x - x.mean(axis=0)
    return d.T @ d / x.shape[0]


def sign_fixed(v):
    k = int(np.argmax(np.abs(v)))
    return -v if v[k] < 0 else v


def eigen_descending(c):
    w, v = np.linalg.eigh(c)
    order = np.argsort(w)[::-1]
    return w[order], v[:, order]


def reference(out):
    """Six residues of N, CA, C, O (24 atoms), four snapshots: base coordinates and
    displacements that are multiples of 1/16 Å, so that the program's single-precision
    average, deviations and products are exact and both sides diagonalise the same matrix."""
    rnd = random.Random(20240607)
    natom, nsnap = 24, 4
    base = [[1.5 * a, 0.75 * (a % 3), -0.5 * (a % 5)] for a in range(1, natom + 1)]
    snaps = []
    for s in range(nsnap):
        snaps.append([[base[a][c] + rnd.randint(-12, 12) / 16.0 for c in range(3)]
                      for a in range(natom)])
    x = np.array([[v for atom in snap for v in atom] for snap in snaps])
    lines = ["# Four snapshots of six backbone residues (N, CA, C, O) and numpy's eigenpairs of",
             "# the covariance of their CA atoms and of all their atoms, eigenvalues descending,",
             "# eigenvectors of the three non-zero modes with their largest component positive.",
             "# Written by tools/essmode_numpy.py reference (numpy %s)." % np.__version__,
             "atoms %d snapshots %d" % (natom, nsnap)]
    for s in range(nsnap):
        for a in range(natom):
            lines.append("xyz %d %d %s" % (s + 1, a + 1, " ".join("%.4f" % v for v in snaps[s][a])))
    for name, atoms in (("CA", [a for a in range(natom) if a % 4 == 1]), ("BB", list(range(natom)))):
        cols = [3 * a + c for a in atoms for c in range(3)]
        w, v = eigen_descending(covariance(x[:, cols]))
        lines.append("set %s order %d trace %.17g" % (name, len(cols), np.trace(covariance(x[:, cols]))))
        lines.append("eigenvalues " + " ".join("%.17g" % e for e in w))
        for j in range(3):
            lines.append("eigenvector %d " % (j + 1) + " ".join("%.17g" % e for e in sign_fixed(v[:, j])))
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


def ca_coordinates(pdb):
    xyz = []
    with open(pdb) as f:
        for line in f:
            if line.startswith("ATOM") and pdb_atom_name(line) == "CA":
                xyz += [float(line[30:38]), float(line[38:46]), float(line[46:54])]
    return xyz


def run(folder, first=None, last=None):
    files = sorted(glob.glob(os.path.join(folder, "molMdRes[0-9][0-9][0-9][0-9].pdb")))
    numbered = [(int(f[-8:-4]), f) for f in files]
    first = first or numbered[0][0]
    last = last or numbered[-1][0]
    x = np.array([ca_coordinates(f) for n, f in numbered if first <= n <= last])
    w, _ = eigen_descending(covariance(x))
    print("snapshots %d..%d (%d), CA atoms %d, order %d" % (first, last, x.shape[0], x.shape[1] // 3, x.shape[1]))
    print("numpy eigh, largest eigenvalues (A^2): " + " ".join("%.5f" % e for e in w[:10]))
    ours = []
    for j in range(1, 4):
        mode_file = os.path.join(folder, "mdEssModeXYZ.%02d.01.pdb" % j)
        if os.path.exists(mode_file):
            with open(mode_file) as f:
                ours.append(float(f.readline().split("lambda(A^2):")[1].split()[0]))
    for j, e in enumerate(ours):
        print("mode %d: numpy %.5f, program %.5f (mode file), relative difference %.2e" %
              (j + 1, w[j], e, (e - w[j]) / w[j]))


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "reference":
        reference(sys.argv[2])
    elif len(sys.argv) >= 3 and sys.argv[1] == "run":
        run(sys.argv[2], *[int(a) for a in sys.argv[3:5]])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
