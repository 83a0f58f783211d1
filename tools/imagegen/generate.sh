#!/usr/bin/env bash
# Redraws every image of resources/res/ with velmora-imagegen, then gives the
# palette images the PNG form that the resource table asks for, which Qt's PNG
# writer cannot make (2- and 4-bit palettes, interlacing): ImageMagick converts them.
#
# Usage: tools/imagegen/generate.sh [build folder]   (default: build)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
res=$root/resources/res

cmake --build "$build" --target velmora-imagegen -j 8 >/dev/null
QT_QPA_PLATFORM=offscreen "$build/tools/imagegen/velmora-imagegen" "$res"

# ImageMagick's PNG8 form is a palette with one transparent entry, enough for
# the unsmoothed branch lines; the banner keeps its smooth edges with a palette
# of partly transparent entries; the quantiser's near-transparent greys are
# made fully transparent again. -strip leaves out time stamps and colour
# chunks, so that redrawing unchanged artwork gives the same files.
lines() {
  convert "$1" -strip -define png:bit-depth="$2" "PNG8:$1.tmp" && mv "$1.tmp" "$1"
}
lines "$res/ctrl/branch-more.png" 4
lines "$res/ctrl/branch-end.png" 4
lines "$res/ctrl/vline.png" 2
convert "$res/dialog/background.png" -strip +dither -colors 255 -channel A -fx "a<0.03?0:a" +channel \
  -type PaletteAlpha -interlace PNG \
  "png:$res/dialog/background.png.tmp" && mv "$res/dialog/background.png.tmp" "$res/dialog/background.png"

echo "images written to $res"
