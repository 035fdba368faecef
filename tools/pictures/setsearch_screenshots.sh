#!/usr/bin/env bash
# Takes screenshots of the Find in all categories, Replacements and Compare
# windows in English and in Hungarian under a virtual X server and embeds each
# into its help page (data/help/tavik_<code>.html, the <img> with the id
# shot-find, shot-replacements or shot-compare), so that a page needs no
# picture files beside it.
# Usage: setsearch_screenshots.sh PROGRAM    (e.g. build/tavik)
# Needs xvfb-run, xdotool, ImageMagick (import, convert) and python3.
. "$(dirname "$0")/screenshot_common.sh"

cat >"$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
# Runs inside the virtual X server: $1 program, $2 output prefix, $3 $4 $5
# patterns of the three window titles.
set -u
"$1" -o &
pid=$!
sleep 4
main=$(xdotool search --name 'Tavik/' | head -1)
shot() { # window title, file
  local id
  id=$(xdotool search --name "$1" | tail -1)
  if [ -z "$id" ]; then
    echo "no window named $1 to take" >&2
    id=root
  fi
  import -window "$id" "$2"
}
focusmain() { xdotool windowfocus "$main"; sleep 0.5; }
focusmain
# Find: BC5 typed, the list as it stands.
xdotool key ctrl+f; sleep 1
xdotool type --delay 80 bc54; sleep 1
shot "$3" "$2-find.png"
# Replacements of 2N3904: drop-ins and another pin order.
xdotool key ctrl+a; xdotool type --delay 80 2n3904; sleep 0.5
xdotool key Return; sleep 1
focusmain
xdotool key ctrl+r; sleep 2
shot "$4" "$2-replacements.png"
xdotool key Escape; sleep 1
# Compare: BC547 beside its two drop-ins.
focusmain
xdotool key ctrl+f; sleep 1
xdotool type --delay 80 bc547; sleep 0.5
xdotool key Return; sleep 1
focusmain
xdotool key ctrl+r; sleep 2
xdotool key shift+Down Tab Tab space; sleep 2
shot "$5" "$2-compare.png"
kill $pid
DRIVE
chmod +x "$work/drive.sh"

# Title patterns in plain ASCII: the title property xdotool reads need not
# carry the accented letters.
for case in "en_US.UTF-8:en:^Find in all categories$:^Replacements$:^Compare$" \
  "hu_HU.UTF-8:hu:^Keres.+ minden kateg:^Helyettes.+k$:sszehasonl.+s$"; do
  IFS=: read -r lang code find replacements compare <<<"$case"
  in_virtual_screen "$lang" 1280x1024 "$work/drive.sh" "$program" "$work/$code" "$find" "$replacements" "$compare"
  for window in find replacements compare; do
    convert "$work/$code-$window.png" -strip "PNG8:$work/shot-$code-$window.png"
  done
  "$root/tools/pictures/embed_png.py" "$root/data/help/tavik_$code.html" "shot-find=$work/shot-$code-find.png" \
    "shot-replacements=$work/shot-$code-replacements.png" "shot-compare=$work/shot-$code-compare.png"
  echo "data/help/tavik_$code.html: window screenshots replaced"
done
