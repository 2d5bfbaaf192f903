#!/usr/bin/env bash
# Installs the Debian packages whose public force-field data the model-data
# generator converts (only needed to regenerate dat/, not to build or test).
set -euo pipefail
need=()
[ -f /usr/share/BALL-1.5/Amber/all_amino94.in ] || need+=(libball1.5-data)
[ -f /usr/share/gromacs/top/amber94.ff/aminoacids.rtp ] || need+=(gromacs-data)
[ -x /usr/bin/python3 ] || need+=(python3)
if [ ${#need[@]} -gt 0 ]; then
  echo "install-data-deps: installing ${need[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${need[@]}"
fi
