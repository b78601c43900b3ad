#!/usr/bin/env bash
# Builds both programs for Windows and starts the editor under Wine. With no game registered in the
# project's Wine prefix, a demo game directory (a small whole game of the stand-in stock files,
# scripts/make_demo_game.py) is made and registered.
# Without a display it runs under Xvfb, saves a screenshot of the main window and closes it.
# WINDOWS_BUILD (default build/windows) and SHOT (default build/simmerlok-main-window.png) may be set.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
source "$ROOT/scripts/windows_build.sh"
build_windows simmerlok

export ROOT
export DEMO_GAME="$WINDOWS_BUILD/demo-game"
export SHOT="${SHOT:-$ROOT/build/simmerlok-main-window.png}"

prepare_demo_game() {
  ensure_wine_prefix
  if ! wine reg query 'HKLM\Software\GSC Game World\STALKER-SHOC' /v InstallPath >/dev/null 2>&1; then
    python3 "$ROOT/scripts/make_demo_game.py" "$DEMO_GAME"
    wine reg add 'HKLM\Software\GSC Game World\STALKER-SHOC' /v InstallPath /t REG_SZ \
         /d "Z:${DEMO_GAME//\//\\}" /f >/dev/null
    echo "Demo game directory: $DEMO_GAME"
  fi
}

# Waits for the editor's window, then saves it (the X window Wine made for it) as a picture.
take_screenshot() {
  local id=""
  for _ in $(seq 1 100); do
    id=$(xwininfo -root -tree 2>/dev/null | awk '/"Simmerlok"/ {print $1; exit}')
    [ -n "$id" ] && break
    sleep 0.2
  done
  if [ -z "$id" ]; then
    echo "The editor's window did not appear" >&2
    return 1
  fi
  sleep 1  # let it paint
  import -window "$id" "$SHOT"
}

if [ -n "${DISPLAY:-}" ]; then
  prepare_demo_game
  wine "$WINDOWS_BUILD/editor/simmerlok.exe"
else
  # xvfb-run is a POSIX shell script, which drops exported bash functions: pass them in the text.
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c "$(declare -f prepare_demo_game ensure_wine_prefix take_screenshot)"'
    set -e
    prepare_demo_game
    wine "$WINDOWS_BUILD/editor/simmerlok.exe" &
    status=0
    take_screenshot || status=$?
    wineserver -k || true
    exit $status'
  echo "No display: the editor ran under Xvfb; screenshot of its main window saved to $SHOT"
fi
