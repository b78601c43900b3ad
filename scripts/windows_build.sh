# Sourced by the scripts that run the programs under Wine (after setting ROOT): installs what is
# missing, then configures the Windows build tree WINDOWS_BUILD (default build/windows) and brings
# in its Wine environment. build_windows builds the given targets there.
"$ROOT/scripts/install_packages.sh"
export WINDOWS_BUILD="${WINDOWS_BUILD:-$ROOT/build/windows}"
cmake -S "$ROOT" -B "$WINDOWS_BUILD" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" >/dev/null
source "$ROOT/scripts/wine_env.sh"

build_windows() {
  cmake --build "$WINDOWS_BUILD" -j "$(nproc)" --target "$@"
}
