#!/usr/bin/env bash
# Installs the Debian packages a make command needs, when they are missing.
# As root: apt-get update, then apt-get install. Otherwise: print the one line to run, exit 1.
# Usage: tools/ensure-deps.sh build|test|web|bench|format|package
set -euo pipefail

# libcurl is the native web client; CLI11 reads the command lines; libdbus
# asks the desktop's settings portal whether it prefers dark colours.
build=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev nlohmann-json3-dev libcli11-dev
       libstb-dev fonts-dejavu-core fonts-noto-cjk libcurl4-openssl-dev libdbus-1-dev)
# GoogleTest and Google Benchmark; the sanitizer run-times (libasan8,
# libubsan1) come with g++ and are named for certainty. clang with libFuzzer
# runs the grid reader's fuzz test; Mono is the .NET peer the grid files are
# checked against. cpp-httplib is the local HTTP server the web client's
# tests and benchmark talk to; OpenSSL makes the certificates of their HTTPS.
# desktop-file-utils and appstream validate the installed desktop entry and
# metadata. Xvfb is the virtual display the window's tests open it on;
# dbus-daemon the session bus the desktop's colour preference is tested on.
test=(libgtest-dev libgmock-dev libbenchmark-dev libasan8 libubsan1
      clang libclang-rt-14-dev mono-mcs mono-runtime libcpp-httplib-dev libssl-dev
      desktop-file-utils appstream xvfb dbus-daemon)
# dpkg-dev works out the package's library dependencies; lintian checks it.
package=(dpkg-dev lintian)
# The browser build: Emscripten (with its Node.js), GoogleTest's sources to
# compile for it, nlohmann's and CLI11's headers; Chromium for the page's tests, and npm
# for their Playwright library (only when no npm is on PATH: a Node.js from
# elsewhere brings its own).
web=(emscripten googletest nlohmann-json3-dev libcli11-dev chromium chromium-driver python3)
command -v npm >/dev/null 2>&1 || web+=(npm)
case "${1:-build}" in
  build) packages=("${build[@]}") ;;
  test) packages=("${build[@]}" "${test[@]}" "${web[@]}") ;;
  web) packages=("${web[@]}") ;;
  # A virtual X display, on which the window's idle cost is measured.
  bench) packages=("${build[@]}" "${test[@]}" xvfb) ;;
  format) packages=(git clang-format) ;;
  package) packages=("${build[@]}" "${package[@]}") ;;
  *)
    echo "usage: $0 build|test|web|bench|format|package" >&2
    exit 2
    ;;
esac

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
