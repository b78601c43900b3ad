#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian 12 machine (run as root). Quick when all is there.
set -euo pipefail
packages=(cmake g++ make googletest libgtest-dev libtinyxml2-dev nlohmann-json3-dev libssl-dev liblzo2-dev libstb-dev libsquish-dev python3
          clang libclang-rt-14-dev
          g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 xvfb xauth x11-apps imagemagick)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q "${missing[@]}"
fi
