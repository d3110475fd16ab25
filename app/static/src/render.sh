#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the images drawn here into the PNG files the screens load (needs rsvg-convert from
# librsvg2-bin). PNGs are drawn at four times their logical size so they stay sharp on HiDPI.
set -eu
cd "$(dirname "$0")"
variant() {  # source, fill, background, output, width
  sed -e "s/FILL/$2/g" -e "s/BACK/$3/g" "$1" | rsvg-convert -w "$5" -o "$4"
}
variant logo.svg '#000000' '#FFFFFF' ../img/logo_black.png 1280
variant logo.svg '#FFFFFF' '#000000' ../img/logo_white.png 1280
variant swim.svg '#000000' '#FFFFFF' ../img/swim_black.png 192
variant swim.svg '#FFFFFF' '#000000' ../img/swim_white.png 192
rsvg-convert -w 120 -o ../source/line.png line.svg
rsvg-convert -w 100 -o ../source/kakao.png kakao.svg
