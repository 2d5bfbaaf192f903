#!/usr/bin/env bash
# Installs the Debian packages named on the command line (as root, or through sudo).
set -euo pipefail
[ $# -gt 0 ] || exit 0
echo "$(basename "${0}"): installing $*"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
$SUDO apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$@"
