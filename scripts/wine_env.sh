# Sourced by the scripts: one Wine prefix per build tree, quiet, no Mono/Gecko offers.
# Expects WINDOWS_BUILD to name the Windows build tree.
export WINEPREFIX="$WINDOWS_BUILD/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64

# Creates the prefix once. Without a window manager Wine waits about 2 s for every closing window
# unless its X11 driver does not manage windows.
ensure_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
}
