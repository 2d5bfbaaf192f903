#!/usr/bin/python3
"""Checks the Gaussian-shell data files of dat/ (solvGSPar.dat, solvGSPar_all_amb.dat):

- the parameter file holds 30 rows with distinct type names and sound values, and
  writing its rows again gives the file as it stands (layout and header);
- every heavy atom of every residue-library entry finds, by the program's key order,
  the row of its type; the isolated ion finds none;
- the type table is what the generator writes from the committed library and
  parameter file;
- with the source package installed, the parameter file is what the generator writes
  from the source (skipped otherwise: CI needs only dat/).

    /usr/bin/python3 tools/check_solvgs_data.py [DAT_DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import solvgs_files as sf  # noqa: E402


def main(argv):
    dat_dir = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dat")
    return sf.report(dat_dir)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
