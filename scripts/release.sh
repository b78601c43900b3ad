#!/usr/bin/env bash
# Makes a release in dist/ from the checked-out commit:
#   simmerlok-<version>-windows.zip         simmerlok.exe, simmerlok_installer.exe, simmerlok-cli.exe
#   simmerlok-<version>-linux-x86_64.tar.gz  the native simmerlok-cli
#   SHA256SUMS                               both, as sha256sum -c reads them
# each with README.txt (CR LF) in one top folder simmerlok-<version>/. The Windows programs are the
# Release build the tests run (build/windows); the native program is built in build/release-native.
# The same commit gives the same bytes: the programs hold no build path or time, and every file in
# the archives has the commit's time, a fixed order and no owner.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
source "$ROOT/scripts/windows_build.sh"

VERSION=$(sed -n 's/^project(simmerlok VERSION \([0-9][0-9.]*\) .*/\1/p' "$ROOT/CMakeLists.txt")
[ -n "$VERSION" ] || { echo "release.sh: no version in CMakeLists.txt" >&2; exit 1; }
EPOCH=$(git -C "$ROOT" log -1 --format=%ct)
NAME="simmerlok-$VERSION"
DIST="$ROOT/dist"
NATIVE_BUILD="$ROOT/build/release-native"

echo "=== Windows programs ==="
build_windows simmerlok simmerlok_installer simmerlok-cli
echo "=== native simmerlok-cli ==="
cmake -S "$ROOT" -B "$NATIVE_BUILD" -DCMAKE_BUILD_TYPE=Release -DSIMMERLOK_TESTS=OFF \
      -DSIMMERLOK_CLI_INSTALLER="$WINDOWS_BUILD/installer/simmerlok_installer.exe" >/dev/null
cmake --build "$NATIVE_BUILD" -j "$(nproc)" --target simmerlok-cli

rm -rf "$DIST"
mkdir -p "$DIST/windows/$NAME" "$DIST/linux/$NAME"
for tree in windows linux; do
  sed -e "s/@VERSION@/$VERSION/g" -e 's/$/\r/' "$ROOT/docs/release-readme.txt" > "$DIST/$tree/$NAME/README.txt"
done
cp "$WINDOWS_BUILD/editor/simmerlok.exe" "$WINDOWS_BUILD/installer/simmerlok_installer.exe" \
   "$WINDOWS_BUILD/cli/simmerlok-cli.exe" "$DIST/windows/$NAME/"
cp "$NATIVE_BUILD/cli/simmerlok-cli" "$DIST/linux/$NAME/"
chmod 755 "$DIST/windows/$NAME" "$DIST/linux/$NAME" "$DIST/linux/$NAME/simmerlok-cli"
chmod 644 "$DIST"/*/"$NAME"/README.txt "$DIST/windows/$NAME"/*.exe

# The zip as Windows Explorer opens it: deflate, a folder entry, then the files in name order.
python3 - "$DIST/windows" "$NAME" "$EPOCH" "$DIST/$NAME-windows.zip" <<'PYTHON'
import os, sys, time, zipfile
root, name, epoch, target = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip's times start in 1980
with zipfile.ZipFile(target, "w") as archive:
    folder = zipfile.ZipInfo(name + "/", stamp)
    folder.external_attr = 0o40755 << 16 | 0x10
    archive.writestr(folder, b"")
    for file_name in sorted(os.listdir(os.path.join(root, name))):
        entry = zipfile.ZipInfo(name + "/" + file_name, stamp)
        entry.compress_type = zipfile.ZIP_DEFLATED
        entry.external_attr = 0o100644 << 16
        with open(os.path.join(root, name, file_name), "rb") as source:
            archive.writestr(entry, source.read(), compresslevel=9)
PYTHON

tar -C "$DIST/linux" --sort=name --mtime="@$EPOCH" --owner=0 --group=0 --numeric-owner \
    --format=gnu -cf - "$NAME" | gzip -9 -n > "$DIST/$NAME-linux-x86_64.tar.gz"
rm -rf "$DIST/windows" "$DIST/linux"
(cd "$DIST" && sha256sum "$NAME-windows.zip" "$NAME-linux-x86_64.tar.gz" > SHA256SUMS)
echo "Release $VERSION in $DIST:"
cat "$DIST/SHA256SUMS"
