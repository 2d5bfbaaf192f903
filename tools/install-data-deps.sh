#!/usr/bin/env bash
# Installs the Debian packages whose public force-field data the model-data
# generator converts (only needed to regenerate dat/, not to build or test).
set -euo pipefail
need=()
[ -f /usr/share/BALL-1.5/Amber/all_amino94.in ] || need+=(libball1.5-data)
[ -f /usr/share/gromacs/top/amber94.ff/aminoacids.rtp ] || need+=(gromacs-data)
[ -x /usr/bin/python3 ] || need+=(python3)
bash "$(dirname "$0")/apt-install.sh" ${need[@]+"${need[@]}"}
