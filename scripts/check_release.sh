#!/usr/bin/env bash
# Checks the release that scripts/release.sh wrote into dist/ as a player meets it: the sums hold,
# the zip and the tarball each hold their programs and README.txt in one top folder, and the unpacked
# programs (the .exe under Wine) name the version of CMakeLists.txt and list the item that the
# unpacked native program cooked into the demo game of scripts/run.sh, which Check Game then passes.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export WINDOWS_BUILD="${WINDOWS_BUILD:-$ROOT/build/windows}"
source "$ROOT/scripts/wine_env.sh"
VERSION=$(sed -n 's/^project(simmerlok VERSION \([0-9][0-9.]*\) .*/\1/p' "$ROOT/CMakeLists.txt")
NAME="simmerlok-$VERSION"
DIST="$ROOT/dist"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() { echo "check_release.sh: $*" >&2; exit 1; }
expect() {  # expect WHAT ACTUAL EXPECTED
  [ "$2" = "$3" ] || fail "$1: got '$2', expected '$3'"
}

(cd "$DIST" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the archives"
expect "the zip's files" "$(python3 -c 'import sys, zipfile; print(" ".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$DIST/$NAME-windows.zip")" \
       "$NAME/ $NAME/README.txt $NAME/simmerlok-cli.exe $NAME/simmerlok.exe $NAME/simmerlok_installer.exe"
expect "the tarball's files" "$(tar -tzf "$DIST/$NAME-linux-x86_64.tar.gz" | tr '\n' ' ')" \
       "$NAME/ $NAME/README.txt $NAME/simmerlok-cli "
mkdir "$WORK/windows" "$WORK/linux"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$DIST/$NAME-windows.zip" "$WORK/windows"
tar -C "$WORK/linux" -xzf "$DIST/$NAME-linux-x86_64.tar.gz"
cmp -s "$WORK/windows/$NAME/README.txt" "$WORK/linux/$NAME/README.txt" || fail "the two README.txt differ"
grep -q "^Simmerlok $VERSION"$'\r'"\$" "$WORK/linux/$NAME/README.txt" || fail "README.txt does not name $VERSION with CR LF"

native="$WORK/linux/$NAME/simmerlok-cli"
expect "native --version" "$("$native" --version)" "simmerlok-cli $VERSION"
ensure_wine_prefix
exe() { wine "$WORK/windows/$NAME/simmerlok-cli.exe" "$@" | tr -d '\r'; }
expect "simmerlok-cli.exe --version" "$(exe --version)" "simmerlok-cli $VERSION"

game="$WORK/game"
python3 "$ROOT/scripts/make_demo_game.py" "$game"
printf '[item]\r\nname = Rye Loaf\r\nweight = 0.3\r\ncost = 40\r\nmodel = weapons\\bred\\bred.ogf\r\ndescription = Dark\r\ngrid_width = 1\r\ngrid_height = 1\r\nicon_x = 1\r\nicon_y = 1\r\n' \
  > "$WORK/rye.item"
expect "native cook" "$("$native" cook "$WORK/rye.item" --game "$game")" "Cooking completed."
expect "native check of the demo game" "$("$native" check --game "$game" | tail -n 1)" "0 errors, 0 warnings."
listed=$("$native" list --game "$game")
[[ "$listed" == "Rye Loaf (cooked "* ]] || fail "native list: got '$listed'"
expect "simmerlok-cli.exe list" "$(exe list --game "Z:${game//\//\\}")" "$listed"
echo "Release $VERSION checked: sums, contents, --version and list of both programs."
