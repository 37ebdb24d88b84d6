#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks that everything a desktop
# needs is there and runs the desktop's own validators on the installed entry
# and metainfo. Exit 77 (skipped) when a validator is missing, unless required.
#
# check_install.sh CMAKE BUILD_DIR APP_ID REQUIRE_TOOLS(0|1) [PNG_SIZE ...]
set -euo pipefail

cmake=$1 build=$2 app_id=$3 require_tools=$4
shift 4
png_sizes=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
# Stripped, as a package is: a build with debug information names its source
# and build folders there, which the installed program never reads.
"$cmake" --install "$build" --prefix "$prefix" --strip >/dev/null
export HOME=$work/home
mkdir -p "$HOME"
unset BORDALYS_MODULE_DIR

share=$prefix/share
desktop=$share/applications/$app_id.desktop
metainfo=$share/metainfo/$app_id.metainfo.xml
expected=("$prefix/bin/bordalys" "$prefix/bin/bordalys-cli" "$desktop" "$metainfo"
          "$share/icons/hicolor/scalable/apps/$app_id.svg" "$share/man/man1/bordalys.1.gz"
          "$share/man/man1/bordalys-cli.1.gz" "$share/bash-completion/completions/bordalys-cli"
          "$share/doc/bordalys/copyright" "$share/mime/packages/$app_id.xml")
for size in "${png_sizes[@]}"; do
  expected+=("$share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
status=0
for file in "${expected[@]}"; do
  if [ ! -s "$file" ]; then
    echo "not installed: ${file#"$prefix"/}"
    status=1
  fi
done
[ -x "$prefix/bin/bordalys" ] && [ -x "$prefix/bin/bordalys-cli" ] || { echo "executables not executable"; status=1; }
grep -qx 'Exec=bordalys %F' "$desktop" || { echo "the entry does not start bordalys %F"; status=1; }
grep -q '^MimeType=image/' "$desktop" || { echo "the entry declares no MIME type"; status=1; }

# Nothing of the build tree, nor any absolute folder, is searched for
# libraries: no RPATH or RUNPATH in any installed program or module.
while IFS= read -r -d '' elf; do
  if readelf -d "$elf" 2>/dev/null | grep -qE '\((RPATH|RUNPATH)\)'; then
    echo "search path left in ${elf#"$prefix"/}: $(readelf -d "$elf" | grep -E 'RPATH|RUNPATH')"
    status=1
  fi
  # Nor among its strings.
  if readelf -p .rodata "$elf" 2>/dev/null | grep -qF "$build"; then
    echo "the build folder is named in ${elf#"$prefix"/}"
    status=1
  fi
done < <(find "$prefix/bin" "$prefix/lib" -type f -print0)


# A copy of the prefix elsewhere finds its own modules: a Targa needs the
# GraphicsMagick module, loaded from the copy once the first prefix is gone.
cp -a "$prefix" "$work/copy"
rm -rf "$prefix/lib"
perl -e 'print pack("C18", 0, 0, 2, (0) x 9, 40, 0, 30, 0, 24, 0x20), "\x99\x66\x33" x (40 * 30)' \
  >"$work/photo.tga"
if ! out=$(LD_DEBUG=files QT_QPA_PLATFORM=offscreen "$work/copy/bin/bordalys-cli" frame "$work/photo.tga" \
           -o "$work/framed.jpg" 2>&1); then
  echo "the copied install could not frame a Targa: $(tail -n 3 <<<"$out")"
  status=1
elif ! grep 'libbordalys_graphicsmagick\.so' <<<"$out" | grep -qF "$work/copy/bin/../lib/bordalys/"; then
  echo "the copied install did not load its own module"
  status=1
fi

missing=()
# No PNG size: the configure step found no rsvg-convert and installs the SVG alone.
[ ${#png_sizes[@]} -gt 0 ] || missing+=(rsvg-convert)
if command -v desktop-file-validate >/dev/null; then
  # Hints and warnings count as failures too: the entry is ours to keep clean.
  if ! out=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$out" ]; then
    echo "$out"
    status=1
  fi
else
  missing+=(desktop-file-validate)
fi
if command -v appstreamcli >/dev/null; then
  # Any remark, pedantic ones included, fails: a clean file stays clean.
  if ! out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || grep -qE '^[EWIP]: ' <<<"$out"; then
    echo "$out"
    status=1
  fi
else
  missing+=(appstreamcli)
fi

[ "$status" -eq 0 ] || exit "$status"
if [ ${#missing[@]} -gt 0 ]; then
  echo "missing: ${missing[*]} (Debian packages desktop-file-utils, appstream, librsvg2-bin)"
  [ "$require_tools" = 1 ] && exit 1
  exit 77
fi
