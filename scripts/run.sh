#!/usr/bin/env bash
# Sets up, builds and starts the program in its data folder.
# Usage: scripts/run.sh [data folder]   (default: $HOME/TORVENAL_DATI)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="${1:-$HOME/TORVENAL_DATI}"

"$root/scripts/setup.sh" "$root/build"
mkdir -p "$data"
cd "$data"
exec "$root/build/app/torvenal"
