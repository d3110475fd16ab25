#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a picture of every screen of the application (consent, sign-in slot, main frame on the
# personal and the team side, the loading and toast overlay, the swim log's tabs, an empty tab,
# the error display, the card of a 1500 m swim, the detail page with its points and while they
# are pending, the lap table of a 1500 m swim scrolled to its end, the entry form empty, with its
# date sheet (also after a drag, a flick and three mouse-wheel notches), with a 1500 m grid
# scrolled half way, with its field marks, behind the loading mask and under the success and
# error toasts, the import page with a practice's missed turn, with a yards pool's file, and the
# form filled from it, the insights page at its top and scrolled to its pace and lap evenness) in light
# and dark, in English, Japanese and Spanish, under a virtual X display with the xcb platform
# (the software renderer of "offscreen" drops Material's shadows). Usage: scripts/screenshots.sh [folder]
# (MIRLO_SCREENS="insights insightspace" takes only the screens named).
# The pictures land in build/dev/screenshots/<language>-<theme>-<screen>.png by default.
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-build/dev/screenshots}
# The watch files the import screens open.
export MIRLO_FIT_FIXTURES=$PWD/fit/fixtures
if [ -z "${MIRLO_SCREENSHOTS_DISPLAY:-}" ]; then
  cmake --build build/dev -j2 --target mirlo_screens
  exec xvfb-run -a -s "-screen 0 1920x1080x24" env MIRLO_SCREENSHOTS_DISPLAY=1 "$0" "$out"
fi

mkdir -p "$out"
declare -A locales=([en]=en_US.UTF-8 [ja]=ja_JP.UTF-8 [es]=es_ES.UTF-8)
for language in en ja es; do
  for theme in light dark; do
    for screen in ${MIRLO_SCREENS:-consent signin personal team loading toast race practice other empty \
        error card1500 detail waiting laps1500 entry entrydate entrydatedrag entrydateflick \
        entrydatenotches entry1500 entrymessages entryloading \
        entrysuccess entryerror entryimport entryimporterror entryimported insights insightspace}; do
      file="$out/$language-$theme-$screen.png"
      LANGUAGE=$language LANG=${locales[$language]} QT_QPA_PLATFORM=xcb \
        build/dev/app/tests/mirlo_screens "$screen" "$theme" "$file" >/dev/null
      echo "$file"
    done
  done
done
