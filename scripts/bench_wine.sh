#!/usr/bin/env bash
# The Wine part of scripts/bench.sh, run by it inside xvfb-run with the inputs it made:
#   scripts/bench_wine.sh WINDOWS_BUILD WORK RUNS
# The real installer in a folder with its package: the time from the click on Install to the
# "Success" box and its peak working set, against the floor of Wine's CopyFile of the attachment
# bytes plus CNG SHA-256 of them, and its working set before the click. Medians of RUNS runs.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
export WINDOWS_BUILD="$1"
WORK="$2"
RUNS="$3"
source "$ROOT/scripts/wine_env.sh"
ensure_wine_prefix
wineserver -p || true  # a server may be running already
trap 'wineserver -k || true' EXIT

HELPER="$WINDOWS_BUILD/tests/bench/simmerlok_wine_bench.exe"
helper() { wine "$HELPER" "$@" 2>/dev/null | tr -d '\r'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
fresh_game() {
  rm -rf "$WORK/wine-game"
  cp -r "$WORK/pristine-vanilla" "$WORK/wine-game"
}

# Packages: 1, 16 and 64 MiB in one model; "three": 64 MiB in three attachments (16 + 16 + 32).
SHAPES=(1 16 64 three)
for shape in "${SHAPES[@]}"; do
  mkdir -p "$WORK/wine-$shape"
  cp "$WINDOWS_BUILD/installer/simmerlok_installer.exe" "$WORK/wine-$shape/bench.exe"
  cp "$WORK/bench-$shape.zpk" "$WORK/wine-$shape/bench.zpk"
done
# The attachment files of a shape, for the floor.
attachments_of() { if [ "$1" = three ]; then echo 16 16 32; else echo "$1"; fi; }
label_of() { if [ "$1" = three ]; then echo "64 MiB in three attachments"; else echo "$1 MiB"; fi; }

declare -A samples
add() { samples[$1]+="$2"$'\n'; }
med() { printf '%s' "${samples[$1]}" | median; }
for run in $(seq "$RUNS"); do
  for shape in "${SHAPES[@]}"; do
    fresh_game
    read -r seconds idle peak < <(helper install "$WORK/wine-$shape/bench.exe" "$WORK/wine-$shape" "$WORK/wine-game")
    add "install-$shape" "$seconds"; add "idle-$shape" "$idle"; add "peak-$shape" "$peak"
    copy=0; hash=0; n=0
    for mib in $(attachments_of "$shape"); do
      read -r c h < <(helper floor "$WORK/attachment-$mib.bin" "$WORK/wine-copy-$n.bin")
      copy=$(echo "$copy + $c" | bc); hash=$(echo "$hash + $h" | bc); n=$((n + 1))
    done
    add "copy-$shape" "$copy"; add "hash-$shape" "$hash"
  done
done
# The package's model replaces one of the same size, once.
fresh_game
mkdir -p "$WORK/wine-game/gamedata/meshes/food/bench"
cp "$WORK/attachment-64.bin" "$WORK/wine-game/gamedata/meshes/food/bench/bench_bun.ogf"
read -r _ replacing_idle replacing_peak < <(helper install "$WORK/wine-64/bench.exe" "$WORK/wine-64" "$WORK/wine-game")

mib_of() { echo "scale=1; $1 / 1048576" | bc; }
# (peak - idle) / package size
over_idle() { echo "scale=2; ($1 - $2) / $(stat -c %s "$WORK/bench-$3.zpk")" | bc; }
echo "Under Wine ($(wine --version 2>/dev/null)): the real installer, click to result box; $RUNS runs, medians"
for mib in "${SHAPES[@]}"; do
  i=$(med "install-$mib"); c=$(med "copy-$mib"); h=$(med "hash-$mib")
  floor=$(echo "$c + $h" | bc)
  idle=$(med "idle-$mib"); peak=$(med "peak-$mib")
  printf 'Wine Install %s  %.4f s   floor %.4f s (CopyFile %.4f + CNG SHA-256 %.4f)   ratio %sx   peak %s MiB = idle %s MiB + %sx the package\n' \
    "$(label_of "$mib")" "$i" "$floor" "$c" "$h" "$(echo "scale=2; $i / $floor" | bc)" "$(mib_of "$peak")" "$(mib_of "$idle")" \
    "$(over_idle "$peak" "$idle" "$mib")"
done
printf 'Wine Install 64 MiB over a 64 MiB model: peak %s MiB = idle %s MiB + %sx the package\n' \
  "$(mib_of "$replacing_peak")" "$(mib_of "$replacing_idle")" "$(over_idle "$replacing_peak" "$replacing_idle" 64)"
echo "Goals under Wine: <= 1.3x the floor; peak <= the idle installer's + 1.2x the package"
