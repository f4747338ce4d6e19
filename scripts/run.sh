#!/usr/bin/env bash
# Sets up, builds and starts the program in its data folder.
# Usage: scripts/run.sh [data folder]   (default: $HOME/TORVENAL_DATI)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="${1:-$HOME/TORVENAL_DATI}"

# Only the program and its libraries: the tests and benchmarks are built by
# scripts/test.sh and by hand.
TORVENAL_TARGETS=torvenal "$root/scripts/setup.sh" "$root/build"
mkdir -p "$data"
cd "$data"
# The first start in a new data folder only creates the users file and ends:
# the program is then started again, to the login.
if [ ! -f DATI_GEN/TORVENAL.CCS ]; then
  "$root/build/app/torvenal" || true
fi
exec "$root/build/app/torvenal"
