#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
# As root: apt-get update, then apt-get install. Otherwise: print the one line to run, exit 1.
# Usage: tools/ensure-deps.sh build|test|bench
set -euo pipefail

packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev nlohmann-json3-dev
          libstb-dev fonts-dejavu-core fonts-noto-cjk)
if [ "${1:-build}" = test ] || [ "${1:-build}" = bench ]; then
  # clang with libFuzzer runs the grid reader's fuzz test; Mono is the .NET
  # peer the grid files are checked against.
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev mono-mcs mono-runtime)
fi
if [ "${1:-build}" = bench ]; then
  # A virtual X display, on which the window's idle cost is measured.
  packages+=(xvfb)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get update && apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}" >&2
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Run as root:" >&2
  echo "  sudo sh -c '$line'" >&2
  exit 1
fi
