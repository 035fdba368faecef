# Sourced by the screenshot scripts, with the program as $1: sets program
# (its absolute path), root (the repository) and work (a folder removed at the
# end, with an empty home folder), and defines in_virtual_screen, which runs a
# command under a virtual X server of the size given, in a fresh home folder,
# without an update server, in the language given:
#   in_virtual_screen LANG WIDTHxHEIGHT COMMAND...
set -eu
program=$(realpath "$1")
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"

in_virtual_screen() {
  local lang=$1 size=$2
  shift 2
  HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" TAVIK_UPDATE_URL='' LANG=$lang \
    xvfb-run -a -s "-screen 0 ${size}x24" "$@"
}
