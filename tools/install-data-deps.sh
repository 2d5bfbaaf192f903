#!/usr/bin/env bash
# Installs the Debian packages whose public force-field data the data generators convert
# (only needed to regenerate dat/, not to build or test):
#   libball1.5-data  all_amino94*.in residue libraries, parm94.dat parameters and the
#                    solvation table CHARMM/EEF1/param19_eef1.ini
#   gromacs-data     amber94.ff, the same force field, used for the cross-checks;
#                    spc216.gro, the water box of dat/spc216.amb.dat
#   python3-simtk    OpenMM's pdbNames.xml, the other names of the hydrogens in the
#                    atom-name conversion table
set -euo pipefail
need=()
[ -f /usr/share/BALL-1.5/Amber/all_amino94.in ] && [ -f /usr/share/BALL-1.5/Amber/parm94.dat ] &&
  [ -f /usr/share/BALL-1.5/CHARMM/EEF1/param19_eef1.ini ] || need+=(libball1.5-data)
[ -f /usr/share/gromacs/top/amber94.ff/aminoacids.rtp ] && [ -f /usr/share/gromacs/top/amber94.ff/ffbonded.itp ] &&
  [ -f /usr/share/gromacs/top/spc216.gro ] || need+=(gromacs-data)
[ -f /usr/lib/python3/dist-packages/openmm/app/data/pdbNames.xml ] || need+=(python3-simtk)
[ -x /usr/bin/python3 ] || need+=(python3)
bash "$(dirname "$0")/apt-install.sh" ${need[@]+"${need[@]}"}
