#!/usr/bin/env bash
# Builds both programs for Windows and starts the editor under Wine. With no game registered in the
# project's Wine prefix, a demo game directory (the stand-in stock files) is made and registered.
# Without a display it runs under Xvfb, saves a screenshot of the main window and closes it.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install_packages.sh"
export WINDOWS_BUILD="$ROOT/build/windows"
cmake -S "$ROOT" -B "$WINDOWS_BUILD" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$WINDOWS_BUILD" -j "$(nproc)" --target simmerlok
source "$ROOT/scripts/wine_env.sh"

DEMO_GAME="$ROOT/build/demo-game"
prepare_demo_game() {
  ensure_wine_prefix
  if ! wine reg query 'HKLM\Software\GSC Game World\STALKER-SHOC' /v InstallPath >/dev/null 2>&1; then
    mkdir -p "$DEMO_GAME/gamedata/config/misc" "$DEMO_GAME/gamedata/config/text/eng" \
             "$DEMO_GAME/gamedata/meshes/weapons/bred" "$DEMO_GAME/gamedata/textures/ui"
    cp "$ROOT"/editor/stock/*.ltx "$DEMO_GAME/gamedata/config/misc/"
    cp "$ROOT"/editor/stock/string_table_enc_equipment.xml "$DEMO_GAME/gamedata/config/text/eng/"
    printf 'demo model' > "$DEMO_GAME/gamedata/meshes/weapons/bred/bred.ogf"
    printf 'demo hud model' > "$DEMO_GAME/gamedata/meshes/weapons/bred/bred_hud.ogf"
    printf 'demo icon sheet' > "$DEMO_GAME/gamedata/textures/ui/ui_icon_equipment.dds"
    wine reg add 'HKLM\Software\GSC Game World\STALKER-SHOC' /v InstallPath /t REG_SZ \
         /d "Z:${DEMO_GAME//\//\\}" /f >/dev/null
    echo "Demo game directory: $DEMO_GAME"
  fi
}

if [ -n "${DISPLAY:-}" ]; then
  prepare_demo_game
  wine "$WINDOWS_BUILD/editor/simmerlok.exe"
else
  SHOT="$ROOT/build/simmerlok-main-window.png"
  export -f prepare_demo_game ensure_wine_prefix
  export ROOT DEMO_GAME SHOT
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    prepare_demo_game
    wine "$WINDOWS_BUILD/editor/simmerlok.exe" &
    sleep 8
    import -window root "$SHOT"
    wineserver -k || true'
  echo "No display: the editor ran under Xvfb; screenshot of its main window saved to $SHOT"
fi
