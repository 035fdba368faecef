#!/usr/bin/env bash
# Takes a screenshot of the main window in English and in Hungarian under a
# virtual X server and embeds each into its help page (data/help/tavik_<code>.html,
# the <img> of the first figure), so that a page needs no picture files beside it.
# Usage: help_screenshots.sh PROGRAM    (e.g. build/tavik or /usr/bin/tavik)
# Needs xvfb-run, ImageMagick (import, convert) and python3.
. "$(dirname "$0")/screenshot_common.sh"
for case in en_US.UTF-8:en hu_HU.UTF-8:hu; do
  lang=${case%%:*}
  code=${case##*:}
  # Without a window manager the window sits at the top left corner.
  in_virtual_screen "$lang" 1024x700 \
    sh -c "'$program' -o & sleep 5; import -window root '$work/screen-$code.png'; kill \$!"
  convert "$work/screen-$code.png" -crop 716x455+0+0 +repage -strip "PNG8:$work/shot-$code.png"
  "$root/tools/pictures/embed_png.py" "$root/data/help/tavik_$code.html" "$work/shot-$code.png"
  echo "data/help/tavik_$code.html: screenshot replaced"
done
