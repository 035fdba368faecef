#!/usr/bin/env bash
# Takes a screenshot of the main window in English and in Hungarian under a
# virtual X server and embeds each into its help page (data/help/tavik_<code>.html,
# the <img> of the first figure), so the pages stay single self-contained files.
# Usage: help_screenshots.sh PROGRAM    (e.g. build/tavik or /usr/bin/tavik)
# Needs xvfb-run, ImageMagick (import, convert) and python3.
set -eu
program=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
for case in en_US.UTF-8:en hu_HU.UTF-8:hu; do
  lang=${case%%:*}
  code=${case##*:}
  # Without a window manager the window sits at the top left corner.
  HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" TAVIK_UPDATE_URL='' LANG=$lang \
    xvfb-run -a -s "-screen 0 1024x700x24" \
    sh -c "'$program' -o & sleep 5; import -window root '$work/screen-$code.png'; kill \$!"
  convert "$work/screen-$code.png" -crop 716x455+0+0 +repage -strip "PNG8:$work/shot-$code.png"
  python3 - "$root/data/help/tavik_$code.html" "$work/shot-$code.png" <<'PY'
import base64, re, sys
page, shot = sys.argv[1], sys.argv[2]
text = open(page, encoding="utf-8").read()
data = base64.b64encode(open(shot, "rb").read()).decode()
text, count = re.subn(r'src="data:image/png;base64,[^"]*"', f'src="data:image/png;base64,{data}"', text, count=1)
if count != 1:
    sys.exit(f"{page}: no embedded picture to replace")
open(page, "w", encoding="utf-8").write(text)
PY
  echo "data/help/tavik_$code.html: screenshot replaced"
done
