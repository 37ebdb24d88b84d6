#!/usr/bin/env bash
# Makes the Debian package (cpack -G DEB), checks its file list and runs
# lintian on it: any error fails (warnings are printed only). Exit 77
# (skipped) when a tool is missing, unless required.
#
# check_package.sh CPACK BUILD_DIR APP_ID REQUIRE_TOOLS(0|1)
set -euo pipefail

cpack=$1 build=$2 app_id=$3 require_tools=$4

missing=()
for tool in dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "missing: ${missing[*]} (Debian packages dpkg-dev, lintian)"
  [ "$require_tools" = 1 ] && exit 1
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$cpack" --config "$build/CPackConfig.cmake" -G DEB >cpack.log 2>&1) ||
  { cat "$work/cpack.log"; exit 1; }
package=$(find "$work" -maxdepth 1 -name 'bordalys_*.deb')
[ -n "$package" ] || { echo "cpack made no package"; cat "$work/cpack.log"; exit 1; }

status=0
contents=$(dpkg-deb -c "$package")
for path in usr/bin/bordalys usr/bin/bordalys-cli usr/lib/bordalys/libbordalys_graphicsmagick.so \
            usr/lib/bordalys/libbordalys_heif.so usr/lib/bordalys/libbordalys_jxl.so \
            "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
            "usr/share/icons/hicolor/scalable/apps/$app_id.svg" usr/share/man/man1/bordalys.1.gz \
            usr/share/man/man1/bordalys-cli.1.gz usr/share/bash-completion/completions/bordalys-cli \
            usr/share/doc/bordalys/copyright usr/share/doc/bordalys/changelog.gz; do
  grep -qE " \./$path\$" <<<"$contents" || { echo "not in the package: $path"; status=1; }
done
# Every file under /usr, owned by root.
if grep -vE '^[-dl]r.{8} root/root .* \./(usr(/.*)?)?$' <<<"$contents"; then
  echo "files outside /usr or not root's"
  status=1
fi
depends=$(dpkg-deb -f "$package" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || { echo "Depends lacks the Qt libraries: $depends"; status=1; }

# lintian says "E:" for what Debian refuses; it exits non-zero then.
if ! out=$(lintian --fail-on error "$package" 2>&1); then
  echo "$out"
  status=1
fi
exit "$status"
