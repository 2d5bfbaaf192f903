#!/usr/bin/env bash
# Installs the Debian packages of the independent checks under tools/ (OpenMM for the
# hydrogen comparison and the read-back of written files, freesasa for the read-back too);
# not needed to build or test. With --gromacs also GROMACS, for the benchmark beside OpenMM
# (bench/dynamics/bench_vs_openmm.py --gromacs).
set -euo pipefail
need=()
/usr/bin/python3 -c "import openmm.app" 2>/dev/null || need+=(python3-simtk)
compgen -G "/usr/lib/x86_64-linux-gnu/openmm/plugins/*" >/dev/null ||
  compgen -G "/usr/lib/*/openmm/plugins/*" >/dev/null || need+=(libopenmm-plugins)
command -v freesasa >/dev/null || need+=(freesasa)
if [ "${1:-}" = "--gromacs" ]; then command -v gmx >/dev/null || need+=(gromacs); fi
bash "$(dirname "$0")/apt-install.sh" ${need[@]+"${need[@]}"}
