#!/usr/bin/env bash
# Builds and runs every test: the native unit tests (with ASan/UBSan), then the same unit tests and
# the UI tests cross-built for Windows and run under Wine + Xvfb, then the release made from those
# programs, then each fuzz target briefly. Fails if any stage fails, or if either test suite runs no
# test.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
"$ROOT/scripts/install_packages.sh"
JOBS=$(nproc)

# The Windows build comes first: the native simmerlok-cli embeds its installer, as a Linux
# player's build would, so that the test of what export writes without --installer runs natively too.
echo "=== Windows build ==="
export WINDOWS_BUILD="$ROOT/build/windows"
cmake -S "$ROOT" -B "$WINDOWS_BUILD" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" -DSIMMERLOK_NATIVE_BUILD="$ROOT/build/native" >/dev/null
cmake --build "$WINDOWS_BUILD" -j "$JOBS"

echo "=== native unit tests ==="
cmake -S "$ROOT" -B "$ROOT/build/native" -DCMAKE_BUILD_TYPE=Debug -DSIMMERLOK_SANITIZE=ON \
      -DSIMMERLOK_CLI_INSTALLER="$WINDOWS_BUILD/installer/simmerlok_installer.exe" >/dev/null
cmake --build "$ROOT/build/native" -j "$JOBS"
ctest --test-dir "$ROOT/build/native" --output-on-failure --no-tests=error -j "$JOBS" "$@"

echo "=== Windows unit and UI tests under Wine ==="
source "$ROOT/scripts/wine_env.sh"
"$ROOT/scripts/check_static.sh" "$WINDOWS_BUILD"
# The ctest arguments reach the inner shell as its own arguments, so their quoting stays intact.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  source "$0/scripts/wine_env.sh"
  ensure_wine_prefix
  wineserver -p
  status=0
  ctest --test-dir "$WINDOWS_BUILD" --output-on-failure --no-tests=error -j 2 "$@" || status=$?
  wineserver -k || true
  exit $status' "$ROOT" "$@"

# The release is made from the Windows programs tested above and checked as a player unpacks it;
# a run narrowed by ctest arguments leaves it out.
if [ $# -eq 0 ]; then
  echo "=== release ==="
  "$ROOT/scripts/release.sh"
  "$ROOT/scripts/check_release.sh"
fi

echo "=== fuzz targets, ${FUZZ_SECONDS:-15} s each ==="
# Keeps the libFuzzer targets building and running; scripts/fuzz.sh runs them for as long as asked.
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$ROOT/build/fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIMMERLOK_FUZZ=ON \
      -DFUZZ_SECONDS="${FUZZ_SECONDS:-15}" >/dev/null
cmake --build "$ROOT/build/fuzz" -j "$JOBS"
ctest --test-dir "$ROOT/build/fuzz" --output-on-failure -L fuzz -j "$JOBS" "$@"
