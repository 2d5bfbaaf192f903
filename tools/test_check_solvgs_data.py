#!/usr/bin/python3
"""The Gaussian-shell data checker passes the committed files and fails each of a set of
faults planted in a copy of them."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_solvgs_data  # noqa: E402
from test_check_model_data import in_file, run_faults  # noqa: E402

PAR, TYP = "solvGSPar.dat", "solvGSPar_all_amb.dat"
FAULTS = [
    ("type line removed", in_file(TYP, r"^CB        ALA .*\n", ""), "ALA CB finds"),
    ("type line with the row of another type", in_file(TYP, r"^(CG        PHE      ) 6", r"\1 5"),
     "row 5 is not CR"),
    ("type line added by hand", in_file(TYP, r"\Z", "CB        SER       7  CH1E\n"), "generator writes"),
    ("31st parameter row", in_file(PAR, r"^(FE .*\n)", r"\1CAL        20.945 -25.000 -25.000   6.000   1.710\n"),
     "31 rows"),
    ("parameter value off its columns", in_file(PAR, r"^CR( +)8\.300", r"CR\1 8.300"), "layout"),
]

if __name__ == "__main__":
    sys.exit(run_faults(check_solvgs_data.main, FAULTS, reported=lambda line: True))
