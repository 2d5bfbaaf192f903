#!/usr/bin/env bash
# Installs the public force-field data that tools/gen_ffparam.py reads (Debian packages):
#   libball1.5-data  parm94.dat and the all_amino94 residue files
#   gromacs-data     amber94.ff, used for the cross-check
set -euo pipefail
need=()
[ -f /usr/share/BALL-1.5/Amber/parm94.dat ] || need+=(libball1.5-data)
[ -f /usr/share/gromacs/top/amber94.ff/ffbonded.itp ] || need+=(gromacs-data)
command -v python3 >/dev/null || need+=(python3)
if [ ${#need[@]} -gt 0 ]; then
  echo "install-ffparam-deps: installing ${need[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${need[@]}"
fi
