#!/usr/bin/env bash
# Icon sheets written by an independent DDS writer (ImageMagick), for the tests of our reader and of
# the merge: usage make_icon_sheets.sh OUT_DIR. The same files every run (fixed seeds).
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
# A picture with colour and alpha that vary from pixel to pixel, as an icon sheet's do.
picture() {  # SIZE SEED FILE
  convert -size "$1" -seed "$2" plasma:fractal \( -size "$1" -seed "$(($2 + 1))" plasma:fractal -colorspace gray \) \
    -alpha off -compose CopyOpacity -composite "$3"
}
picture 1024x1024 1 player.png
picture 1024x1024 5 package.png
picture 1024x2048 9 game_size.png
picture 256x256 13 small.png
dds() {  # SOURCE COMPRESSION MIPMAPS FILE
  convert "$1" -define dds:compression="$2" -define dds:mipmaps="$3" "$4"
}
dds player.png dxt5 0 player_dxt5.dds
dds package.png dxt5 0 package_dxt5.dds
dds game_size.png dxt5 0 game_size_dxt5.dds
dds small.png dxt5 0 small_dxt5.dds
dds player.png dxt1 0 player_dxt1.dds
dds player.png none 0 player_rgba.dds
dds player.png dxt5 4 player_dxt5_levels.dds
convert player.png -alpha off -define dds:compression=none -define dds:mipmaps=0 player_rgb.dds
# Sheets decoded by the same writer's own reader, as plain RGBA bytes.
for sheet in player_rgba player_rgb player_dxt5; do convert "$sheet.dds" -depth 8 "rgba:$sheet.rgba"; done
rm -f player.png package.png game_size.png small.png
