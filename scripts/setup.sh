#!/usr/bin/env bash
# Installs the Debian packages the program needs when any is missing, then
# configures and builds it. Usage: scripts/setup.sh [build folder] [extra cmake options...]
# TORVENAL_TARGETS names the targets to build (default: all of them).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true

packages=(
  g++ cmake ninja-build ccache lld
  qt6-base-dev qt6-translations-l10n libcurl4-openssl-dev libssl-dev libxml2-dev libjpeg62-turbo-dev
  p7zip-full fonts-liberation2 fonts-dejavu-core openssl
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils xvfb xauth dovecot-imapd python3 python3-aiosmtpd
)

# A benchmark build measures the program beside an SQLite store.
case " $* " in
  *" -DTORVENAL_BENCH=ON "*) packages+=(libsqlite3-dev) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Configured the first time, and again whenever options are given: a folder
# configured earlier with other options takes the ones given now.
if [ ! -f "$build/build.ninja" ] || (($#)); then
  cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
fi
# shellcheck disable=SC2086
ninja -C "$build" ${TORVENAL_TARGETS:-}
