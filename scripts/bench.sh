#!/usr/bin/env bash
# Times Cook and Install against the floor measured in the same run, and Install's peak memory; then
# the game's archives: archive extract of a 256 MiB archive against its floor, with peak memory; and
# Check Game of a generated configuration (about 800 files, 5 MB) against reading its files once; the
# icon merge into a 4096 x 4096 DXT5 sheet against reading both sheets and writing one, and decoding
# such a sheet against libsquish.
#   Cook floor:    each file Cook touches read once and written once through a temporary and a rename,
#                  the temporary and the folder flushed to the disk as a commit does (the floor
#                  without the flushes is timed too: their cost).
#   Install floor: the same for its six configuration files, plus cp of the attachment bytes; and
#                  its package floor: the attachment bytes read, hashed (SHA-256) and written
#                  through a temporary and a rename, all in user memory.
#   Extract floor: the archive's table read, each file read once by offset, decompressed by liblzo2 and
#                  written once as above.
#   Archived Cook floor: a game whose six files are only in gamedata.db0 (lzo1x_999), each read from
#                  it that way and written loose once as above.
# Native Release build without sanitizers; RUNS runs of every case, interleaved; medians printed.
# With a Windows build (WINDOWS_BUILD, default build/windows) the real installer is timed under Wine
# as well (scripts/bench_wine.sh). ONLY=install measures Cook and Install alone (natively and under
# Wine), without the archives and Check Game.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build/bench"
RUNS="${RUNS:-7}"
ONLY="${ONLY:-}"

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DSIMMERLOK_SANITIZE=OFF >/dev/null
cmake --build "$BUILD" -j 2 --target simmerlok_bench simmerlok_sheet_bench >/dev/null
TOOL="$BUILD/tests/bench/simmerlok_bench"
SHEET_TOOL="$BUILD/tests/bench/simmerlok_sheet_bench"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

CONFIG_FILES=(trade_barman.ltx trade_ecolog.ltx trade_freedom.ltx trade_dolg.ltx items.ltx)
config_paths() {  # the six configuration files of a game directory
  for f in "${CONFIG_FILES[@]}"; do echo "$1/gamedata/config/misc/$f"; done
  echo "$1/gamedata/config/text/eng/string_table_enc_equipment.xml"
}

# Seconds taken by a command, to the microsecond.
elapsed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo "scale=6; ($end - $start) / 1000000000" | bc
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for tier in vanilla modpack; do
  "$TOOL" make-game "$WORK/pristine-$tier" "$ROOT/editor/stock" "$tier"
done
for mib in 1 16 64; do
  "$TOOL" make-package "$WORK/bench-$mib.zpk" "$mib"
  # The attachment bytes alone, for cp.
  head -c $((mib * 1048576)) /dev/urandom >"$WORK/attachment-$mib.bin"
done
# 64 MiB in three attachments (model 16, HUD model 16, sheet 32), for the installer under Wine.
"$TOOL" make-package "$WORK/bench-three.zpk" 16 16 32
head -c $((32 * 1048576)) /dev/urandom >"$WORK/attachment-32.bin"

# LZO1X text and stored random bytes, 8 MiB files: the largest file is 8 MiB.
ARCHIVE_MIB=256
LARGEST_FILE=$((8 * 1048576))
if [ "$ONLY" != install ]; then
  "$TOOL" make-archive "$WORK/bench.db0" "$ARCHIVE_MIB"
  "$TOOL" make-configuration "$WORK/configuration"
  for tier in vanilla modpack; do
    "$TOOL" make-archived-game "$WORK/pristine-archived-$tier" "$ROOT/editor/stock" "$tier"
  done
  "$SHEET_TOOL" make-sheet "$WORK/player-4096.dds" 4096 1
  "$SHEET_TOOL" make-sheet "$WORK/package-4096.dds" 4096 2
fi

declare -A samples
add() { samples[$1]+="$2"$'\n'; }
fresh_game() { rm -rf "$WORK/game"; cp -r "$WORK/pristine-$1" "$WORK/game"; }
# A model of $2 MiB already where the bench item's model goes in game directory $1.
place_model() {
  mkdir -p "$1/gamedata/meshes/food/bench"
  cp "$WORK/attachment-$2.bin" "$1/gamedata/meshes/food/bench/bench_bun.ogf"
}

for run in $(seq "$RUNS"); do
  for tier in vanilla modpack; do
    fresh_game "$tier"
    add "cook-$tier" "$(elapsed "$TOOL" cook "$WORK/game")"
    fresh_game "$tier"
    mapfile -t files < <(config_paths "$WORK/game")
    add "floor-$tier" "$(elapsed "$TOOL" floor "${files[@]}")"
    fresh_game "$tier"
    add "unflushed-$tier" "$(elapsed "$TOOL" floor-unflushed "${files[@]}")"
  done
  if [ "$ONLY" != install ]; then
    add "check" "$(elapsed "$TOOL" check "$WORK/configuration")"
    add "read-tree" "$(elapsed "$TOOL" read-tree "$WORK/configuration")"
    add "icon-place" "$("$TOOL" icon-place "$WORK/configuration")"
  fi
  for mib in 1 16 64; do
    fresh_game vanilla
    add "install-$mib" "$(elapsed "$TOOL" install "$WORK/game" "$WORK/bench-$mib.zpk")"
    fresh_game vanilla
    mapfile -t files < <(config_paths "$WORK/game")
    add "config-floor-$mib" "$(elapsed "$TOOL" floor "${files[@]}")"
    rm -f "$WORK/copy.bin"
    add "cp-$mib" "$(elapsed cp "$WORK/attachment-$mib.bin" "$WORK/copy.bin")"
    fresh_game vanilla
    mapfile -t files < <(config_paths "$WORK/game")
    add "copy-floor-$mib" "$(elapsed "$TOOL" copy-floor "$WORK/attachment-$mib.bin" "$WORK/copy.bin" "${files[@]}")"
    if [ "$run" = 1 ]; then
      fresh_game vanilla
      peak=$("$TOOL" install "$WORK/game" "$WORK/bench-$mib.zpk")
      add "peak-$mib" "$(echo "scale=3; $peak / $(stat -c %s "$WORK/bench-$mib.zpk")" | bc)"
    fi
  done
  if [ "$run" = 1 ]; then
    # The package's model replaces one of the same size: the replaced file is hashed too.
    fresh_game vanilla
    place_model "$WORK/game" 64
    peak=$("$TOOL" install "$WORK/game" "$WORK/bench-64.zpk")
    add "peak-replacing-64" "$(echo "scale=3; $peak / $(stat -c %s "$WORK/bench-64.zpk")" | bc)"
  fi
done

for run in $(seq "$RUNS"); do
  [ "$ONLY" = install ] && break
  for tier in vanilla modpack; do
    fresh_game "archived-$tier"
    add "archived-cook-$tier" "$(elapsed "$TOOL" cook "$WORK/game")"
    fresh_game "archived-$tier"
    add "archived-floor-$tier" "$(elapsed "$TOOL" archive-floor "$WORK/game")"
  done
  rm -rf "$WORK/extract"
  add extract "$(elapsed "$TOOL" extract "$WORK/bench.db0" "$WORK/extract")"
  rm -rf "$WORK/extract"
  add extract-floor "$(elapsed "$TOOL" extract-floor "$WORK/bench.db0" "$WORK/extract")"
  if [ "$run" = 1 ]; then
    rm -rf "$WORK/extract"
    peak=$("$TOOL" extract "$WORK/bench.db0" "$WORK/extract")
    add extract-peak "$(echo "scale=1; ($peak - $LARGEST_FILE) / 1048576" | bc)"
  fi
  # The sheet tool times its own work from inside the process.
  add merge "$("$SHEET_TOOL" merge "$WORK/player-4096.dds" "$WORK/package-4096.dds" "$WORK/merged.dds")"
  add merge-floor "$("$SHEET_TOOL" merge-floor "$WORK/player-4096.dds" "$WORK/package-4096.dds" "$WORK/merged.dds")"
  add decode "$("$SHEET_TOOL" decode "$WORK/player-4096.dds" ours)"
  add decode-libsquish "$(OMP_NUM_THREADS=1 "$SHEET_TOOL" decode "$WORK/player-4096.dds" libsquish)"
done
rm -rf "$WORK/extract"

med() { printf '%s' "${samples[$1]}" | median; }
ratio() { echo "scale=2; $1 / $2" | bc; }

echo "Simmerlok benchmark: $RUNS runs each, medians, seconds (Release, no sanitizers)"
for tier in vanilla modpack; do
  c=$(med "cook-$tier"); f=$(med "floor-$tier")
  u=$(med "unflushed-$tier")
  printf 'Cook %-8s %.4f s   floor %.4f s   ratio %sx   (floor without flushing %.4f s: flushes +%.4f s)\n' \
    "$tier" "$c" "$f" "$(ratio "$c" "$f")" "$u" "$(echo "$f - $u" | bc)"
done
for mib in 1 16 64; do
  i=$(med "install-$mib"); f=$(med "config-floor-$mib"); p=$(med "cp-$mib"); c=$(med "copy-floor-$mib")
  floor=$(echo "$f + $p" | bc)
  # Install's package work: Install less the floor of its six configuration files (which also takes
  # away the start of one process), against cp of the attachment bytes and against the package
  # floor (the copy floor less the same files' floor).
  work=$(echo "$i - $f" | bc)
  copy=$(echo "$c - $f" | bc)
  printf 'Install %2s MiB  %.4f s   floor %.4f s (files %.4f + cp %.4f)   whole %sx   package work %.4f s = %sx cp = %sx copy through memory + SHA-256 (%.4f s)   peak memory %sx the package\n' \
    "$mib" "$i" "$floor" "$f" "$p" "$(ratio "$i" "$floor")" "$work" "$(ratio "$work" "$p")" "$(ratio "$work" "$copy")" "$copy" "$(med "peak-$mib")"
done
printf 'Install 64 MiB over a 64 MiB model: peak memory %sx the package\n' "$(med peak-replacing-64)"
echo "Goals: Cook <= 1.5x the floor at the modpack tier; Install's package work <= 1.2x copy through memory + SHA-256; peak <= 1.2x the package"
if [ "$ONLY" != install ]; then
  e=$(med extract); f=$(med extract-floor)
  printf 'Archive extract %s MiB  %.4f s   floor %.4f s   ratio %sx   peak memory the largest file + %s MiB\n' \
    "$(($(stat -c %s "$WORK/bench.db0") / 1048576))" "$e" "$f" "$(ratio "$e" "$f")" "$(med extract-peak)"
  for tier in vanilla modpack; do
    c=$(med "archived-cook-$tier"); f=$(med "archived-floor-$tier")
    printf 'Cook on archives only, %-8s %.4f s   floor %.4f s   ratio %sx\n' "$tier" "$c" "$f" "$(ratio "$c" "$f")"
  done
  echo "Goals: archive extract <= 1.3x its floor; peak memory <= the largest file + 32 MiB; Cook on archives only <= 1.5x its floor"
  c=$(med check); f=$(med read-tree)
  printf 'Check Game %s files, %s bytes  %.4f s   floor (read once) %.4f s   ratio %sx\n' \
    "$(find "$WORK/configuration" -type f | wc -l)" "$(du -sb "$WORK/configuration" | cut -f1)" "$c" "$f" "$(ratio "$c" "$f")"
  echo "Goals: Check Game <= 3x reading its files once"
  printf 'Used icon cells and the first free place, the same configuration  %.4f s (in the process)\n' "$(med icon-place)"
  echo "Goal: within 50 ms"
  m=$(med merge); f=$(med merge-floor); d=$(med decode); q=$(med decode-libsquish)
  printf 'Icon merge into a 4096 x 4096 DXT5 sheet  %.4f s   floor (both read, one written and flushed) %.4f s   ratio %sx\n' \
    "$m" "$f" "$(ratio "$m" "$f")"
  printf 'Decoding a 4096 x 4096 DXT5 sheet  %.4f s   libsquish (one thread) %.4f s   ratio %sx\n' "$d" "$q" "$(ratio "$d" "$q")"
  echo "Goals: the merge <= 1.3x its floor; decoding <= 1.5x libsquish"
fi

WINDOWS_BUILD="${WINDOWS_BUILD:-$ROOT/build/windows}"
if [ -f "$WINDOWS_BUILD/tests/bench/simmerlok_wine_bench.exe" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "$ROOT/scripts/bench_wine.sh" "$WINDOWS_BUILD" "$WORK" "$RUNS"
else
  echo "Under Wine: no Windows build with tests/bench/simmerlok_wine_bench.exe in $WINDOWS_BUILD, not measured"
fi
