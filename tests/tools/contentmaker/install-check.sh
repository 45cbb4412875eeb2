#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop needs of it:
#   install-check.sh <build dir> <programs,...> <programs with desktop entries,...> <icon sizes,...>
set -euo pipefail
build=$1
IFS=, read -r -a programs <<<"$2"
IFS=, read -r -a desktop <<<"$3"
IFS=, read -r -a sizes <<<"$4"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

[ ${#programs[@]} -ge 1 ] || bad "no programs are installed"
for p in "${programs[@]}"; do
  [ -x "$prefix/bin/$p" ] || bad "bin/$p is missing or not executable"
done
[ -f "$prefix/lib/libZantMakeSWF.so" ] || bad "lib/libZantMakeSWF.so is missing"
if [ -x "$prefix/bin/ZantMakeMovie" ]; then
  found=$(ldd "$prefix/bin/ZantMakeMovie" | sed -n 's/.*libZantMakeSWF.so => \([^ ]*\) .*/\1/p')
  [ -n "$found" ] && [ "$(readlink -f "$found")" = "$(readlink -f "$prefix/lib/libZantMakeSWF.so")" ] \
    || bad "ZantMakeMovie does not find the SWF library in lib/ (${found:-not found})"
fi

content="$prefix/share/zant/content/_ZANTTOOLS_"
count() { find "$content/$1" -maxdepth 1 -type f -name "$2" | wc -l; }
[ "$(count _FRAMES_ '*.ztframe')" -ge 8 ] || bad "fewer than 8 frames"
[ "$(count _BORDERS_ '*.png')" -ge 8 ] || bad "fewer than 8 borders"
[ "$(count _TEXTURE_ '*.png')" -ge 8 ] || bad "fewer than 8 textures"
[ "$(count _STAMP_ '*.png')" -ge 20 ] || bad "fewer than 20 stamps"
[ "$(count _MASK_ '*.png')" -ge 6 ] || bad "fewer than 6 masks"
[ "$(count _MASK_ '*.png')" -eq "$(count _MASK_ '*.jpg')" ] || bad "masks without their thumbnail"

# The help pages the editor's and the frame maker's help commands open, with their pictures.
help="$prefix/share/zant/help"
for page in "help.html" "ZantFrameMaker HELP.html"; do
  [ -f "$help/$page" ] || { bad "help page $page is missing"; continue; }
  for src in $(grep -o 'src="[^"]*"' "$help/$page" | sed 's/^src="//; s/"$//'); do
    [ -f "$help/$src" ] || bad "$page shows $src, which is not installed"
  done
done

for p in "${desktop[@]}"; do
  entry="$prefix/share/applications/$p.desktop"
  if [ ! -f "$entry" ]; then bad "$p.desktop is missing"; continue; fi
  out=$(desktop-file-validate "$entry" 2>&1) || bad "$p.desktop: $out"
  [ -z "$out" ] || bad "$p.desktop: $out"
  grep -qx "Exec=$p" "$entry" || bad "$p.desktop does not start $p"
  grep -qx "Icon=$p" "$entry" || bad "$p.desktop names another icon"
  grep -qx "Categories=Graphics;Photography;" "$entry" || bad "$p.desktop categories"
  for s in "${sizes[@]}"; do
    icon="$prefix/share/icons/hicolor/${s}x${s}/apps/$p.png"
    [ -f "$icon" ] || { bad "icon $icon is missing"; continue; }
    [ "$(identify -format '%wx%h' "$icon")" = "${s}x${s}" ] || bad "icon $icon is not ${s}x${s}"
  done
done
[ $fail -eq 0 ] && echo "install layout: ${#programs[@]} programs, ${#desktop[@]} desktop entries"
exit $fail
