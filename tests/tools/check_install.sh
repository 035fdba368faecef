#!/usr/bin/env bash
# Installs the build as a user or packager would and checks the result:
#   1. through DESTDIR (as CPack and distribution packagers do): the layout
#      below <prefix>/lib/tavik, the relative bin/ links, the desktop files;
#      nothing may be written outside DESTDIR;
#   2. straight into a prefix in a home folder, then the installed programs
#      are started through their bin/ links: `tavik -h` (offscreen) and
#      `tavik-tool types` in English and Hungarian, which only works when the
#      program finds lib/tavik/ through the link;
#   3. desktop-file-validate and appstreamcli validate on the installed files.
# Usage: check_install.sh CMAKE BUILD_DIR
set -u
cmake=$1
build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# 1. DESTDIR install.
prefix=/opt/tavik-install-check-$$
if ! DESTDIR="$work/dest" "$cmake" --install "$build" --prefix "$prefix" >"$work/install1.log" 2>&1; then
  cat "$work/install1.log"
  fail "cmake --install with DESTDIR failed"
fi
[ -e "$prefix" ] && fail "files were installed outside DESTDIR, in $prefix"
root="$work/dest$prefix"
for file in \
  lib/tavik/tavik \
  lib/tavik/help/tavik_en.html lib/tavik/help/tavik_hu.html lib/tavik/help/help.css \
  lib/tavik/message/tavik_hu.mo lib/tavik/message/tavik_hu.UTF-8.mo \
  lib/tavik/library/library_en/version.txt lib/tavik/library/library_hu/version.txt \
  lib/tavik/library/library_en/package/to-92.png lib/tavik/library/library_hu/package/to-92.png \
  share/applications/tavik.desktop share/metainfo/org.example.tavik.metainfo.xml \
  share/doc/tavik/LICENSE share/doc/tavik/NOTICE; do
  [ -f "$root/$file" ] || fail "$file was not installed"
done
ls "$root"/lib/tavik/library/library_en/*.trcx >/dev/null 2>&1 || fail "no catalogue files installed"
for size in 16 22 24 32 48 64 128 256; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/tavik.png"
  [ -f "$icon" ] || fail "icon ${size}x${size} was not installed"
done
programs=tavik
[ -f "$root/lib/tavik/tavik-tool" ] && programs="tavik tavik-tool"
for program in $programs; do
  link="$root/bin/$program"
  [ -L "$link" ] || fail "bin/$program is not a symbolic link"
  target=$(readlink "$link")
  [ "$target" = "../lib/tavik/$program" ] || fail "bin/$program points to $target, expected ../lib/tavik/$program"
  [ -x "$link" ] || fail "bin/$program does not lead to an executable"
done

# 2. Install into a prefix in a home folder and start the installed programs.
home="$work/home"
prefix="$home/.local/opt/tavik"
if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install2.log" 2>&1; then
  cat "$work/install2.log"
  fail "cmake --install --prefix failed"
fi
export HOME="$home" XDG_DATA_HOME="$home/.local/share" QT_QPA_PLATFORM=offscreen TAVIK_UPDATE_URL=
cd "$work" || fail "no work folder"

expected='Use "-o" or "--offline" parameter for switch to off-line mode.'
output=$(LANG=en_US.UTF-8 timeout 60 "$prefix/bin/tavik" -h 2>"$work/tavik.err")
status=$?
[ "$status" -eq 0 ] || { cat "$work/tavik.err"; fail "installed tavik -h exited with status $status"; }
[ "$output" = "$expected" ] || fail "installed tavik -h wrote: $output"
[ -d "$XDG_DATA_HOME/tavik/zevuv/package" ] || fail "installed tavik did not create its user data folder"
echo "installed tavik -h: usage line, exit status 0"

if [ -e "$prefix/bin/tavik-tool" ]; then
  for case in "en_US.UTF-8|Small-signal NPN transistors" "hu_HU.UTF-8|Kisjelű NPN tranzisztorok"; do
    lang=${case%%|*}
    title=${case#*|}
    output=$(LANG=$lang timeout 60 "$prefix/bin/tavik-tool" types 2>"$work/tool.err")
    status=$?
    [ "$status" -eq 0 ] || { cat "$work/tool.err"; fail "installed tavik-tool types ($lang) exited with status $status"; }
    printf '%s\n' "$output" | grep -qxF "$title" ||
      fail "installed tavik-tool types ($lang) does not list \"$title\": $output"
  done
  echo "installed tavik-tool types: bundled categories in English and Hungarian"
fi

# 3. Validators.
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (Debian package desktop-file-utils)"
command -v appstreamcli >/dev/null || fail "appstreamcli is missing (Debian package appstream)"
desktop-file-validate "$prefix/share/applications/tavik.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/org.example.tavik.metainfo.xml" || fail "appstreamcli validate"
echo "desktop entry and AppStream metadata valid"
