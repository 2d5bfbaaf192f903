#!/usr/bin/env python3
"""Runs the input-file examples of the README and fails when one does not end with exit 0.

The quick start and the sections "Input files" and "Moving segments (loop mode)" of README.md
give each job as fenced blocks whose first line is a comment naming the file ("! restrAt1.inp:
..."): the input files of the job, then its parameter file "! ZovuPar.inp: ...". Each job runs in a
fresh folder with examples/ubiquitin/1ubq.pdb, as "zephalix -c 1ubq.pdb -i ZovuPar.inp" with
the source tree as data home (a link "home" in the folder). Every input file the program reads from a definition file
must have a job, so that the README cannot lose one without this check failing.
Usage: check_readme_examples.py <source-folder> <zephalix binary>
Exit status 1 when a job fails or an input file has no job (each is listed), 0 otherwise.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Each range from its first heading to its second.
SECTIONS = (("## Quick start\n", "## Build\n"), ("## Input files\n", "## The example\n"))
NAMED_BLOCK = re.compile(r"^```\n! (\S+): [^\n]*\n(.*?)^```$", re.M | re.S)
PARAMETER_FILE = "ZovuPar.inp"
INPUT_FILES = ("resSeq.inp", "moveRes.inp", "restrAt1.inp", "restrMol1.inp", "restrRes1.inp",
               "distRestrA2.inp", "ligRes.inp", "rigBody.inp", "SAprotocol.inp")


def jobs(readme):
    """The jobs of the README sections: lists of (file name, text), the parameter file last."""
    found, files = [], []
    for first, second in SECTIONS:
        start = readme.index(first)
        for m in NAMED_BLOCK.finditer(readme[start:readme.index(second, start)]):
            files.append((m.group(1), m.group(0).split("\n", 1)[1].rsplit("```", 1)[0]))
            if m.group(1) == PARAMETER_FILE:
                found.append(files)
                files = []
    return found


def run(job, source, binary):
    """The exit status of the job and the last line it wrote on standard output."""
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(os.path.join(source, "examples", "ubiquitin", "1ubq.pdb"), folder)
        for name, text in job:
            with open(os.path.join(folder, name), "w") as f:
                f.write(text)
        # A short data home keeps the data-file names within their 80 characters.
        os.symlink(source, os.path.join(folder, "home"))
        env = dict(os.environ, ZEPHALIXHOME="home")
        r = subprocess.run([binary, "-c", "1ubq.pdb", "-i", PARAMETER_FILE], cwd=folder, env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        lines = r.stdout.strip().split("\n")
        return r.returncode, lines[-1] if lines else ""


def main():
    source, binary = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with open(os.path.join(source, "README.md")) as f:
        found = jobs(f.read())
    faults = []
    covered = {name for job in found for name, _ in job}
    faults += ["no job in the README reads " + n for n in INPUT_FILES if n not in covered]
    for job in found:
        names = ", ".join(name for name, _ in job)
        status, last = run(job, source, binary)
        print("%s: exit %d" % (names, status))
        if status != 0:
            faults.append("the job of %s ends with exit %d: %s" % (names, status, last))
    for fault in faults:
        print("readme example: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
