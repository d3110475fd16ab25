#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the images drawn here into the PNG files the screens load (needs rsvg-convert from
# librsvg2-bin). The logo is drawn at its logical size (320 x 100) and at two, three and four
# times it, named @2x, @3x, @4x: Qt loads the one for the screen's scale, so no start has to
# decode a large file and scale it down. The other PNGs are drawn at four times their logical
# size so they stay sharp on HiDPI.
set -eu
cd "$(dirname "$0")"
variant() {  # source, fill, background, output, width
  sed -e "s/FILL/$2/g" -e "s/BACK/$3/g" "$1" | rsvg-convert -w "$5" -o "$4"
}
for scale in 1 2 3 4; do
  suffix=$([ "$scale" = 1 ] || echo "@${scale}x")
  variant logo.svg '#000000' '#FFFFFF' "../static/img/logo_black$suffix.png" $((320 * scale))
  variant logo.svg '#FFFFFF' '#000000' "../static/img/logo_white$suffix.png" $((320 * scale))
done
variant swim.svg '#000000' '#FFFFFF' ../static/img/swim_black.png 192
variant swim.svg '#FFFFFF' '#000000' ../static/img/swim_white.png 192
rsvg-convert -w 120 -o ../static/source/line.png line.svg
rsvg-convert -w 100 -o ../static/source/kakao.png kakao.svg
