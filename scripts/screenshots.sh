#!/usr/bin/env bash
# Pictures the programs' windows for the README: the editor's main window, Cook Options, Export
# Options and About, and the installer window over a package, each saved as docs/<window>.png.
# Builds for Windows first (build/windows, or WINDOWS_BUILD) and runs under Xvfb in that build's
# Wine prefix, on a temporary game directory of its own.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
source "$ROOT/scripts/windows_build.sh"
build_windows screenshot_tour

PICTURES="$(mktemp -d)"
trap 'rm -rf "$PICTURES"' EXIT
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  source "$0/scripts/wine_env.sh"
  ensure_wine_prefix
  status=0
  wine "$WINDOWS_BUILD/tests/ui/screenshot_tour.exe" "$1" || status=$?
  wineserver -k || true
  exit $status' "$ROOT" "$PICTURES"
for window in main-window cook-options export-options about installer-window; do
  convert "$PICTURES/$window.bmp" "$ROOT/docs/$window.png"
  echo "docs/$window.png"
done
