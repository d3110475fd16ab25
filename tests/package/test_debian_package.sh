#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as cpack builds it from this build folder: its name, its control data
# (Depends from the libraries' dependencies and the QML modules, the licence, the development
# configuration named), every file at its place, valid desktop and AppStream data, and the
# installed command answering from the unpacked tree.
#   test_debian_package.sh BUILD_DIR VERSION SCRATCH_DIR
set -euo pipefail
build=$1 version=$2 scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$scratch/mirlo_${version}_amd64.deb
[[ -f $deb ]] || { ls "$scratch" >&2; fail "no $deb"; exit 1; }

info=$(dpkg-deb --info "$deb")
field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Package) == mirlo ]] || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] || fail "Version is '$(field Version)'"
[[ $(field Architecture) == amd64 ]] || fail "Architecture is '$(field Architecture)'"
depends=$(field Depends)
depended=$(tr ',' '\n' <<<"$depends" | sed -E 's/^ *//; s/ .*//')
# From dpkg-shlibdeps (versioned), what is loaded at run time, and the QML modules: those the
# pages import (the progress chart's shapes, the export's save dialog) and those loaded in turn
# (the dialog's own Qt Quick implementation lists folders with the folder list model).
for package in libc6 libstdc++6 libqt6core6 libqt6quick6 libqt6keychain1 libqt6svg6 libsecret-1-0 \
               qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-shapes \
               qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel; do
  grep -qxF "$package" <<<"$depended" || fail "Depends lacks $package: $depends"
done
# Every module a page imports is in a package the package depends on.
qml_dir=$(qtpaths6 --query QT_INSTALL_QML)
for uri in $(sed -nE 's/^import ([A-Za-z][A-Za-z0-9.]*).*/\1/p' "$(dirname "$0")"/../../app/qml/*.qml | sort -u); do
  [[ $uri == Mirlo ]] && continue
  owner=$(dpkg -S "$qml_dir/${uri//./\/}/qmldir" 2>/dev/null | cut -d: -f1)
  [[ -n $owner ]] && grep -qxF "$owner" <<<"$depended" || fail "the pages import $uri (${owner:-no package}), not in Depends"
done
grep -qE "libc6 \(>= " <<<"$depends" || fail "Depends has no versioned libc6 (dpkg-shlibdeps did not run)"
grep -q "GPL-3.0-or-later" <<<"$info" || fail "the description does not name the licence"
grep -q "development configuration" <<<"$info" || fail "the description does not say it is a development build"

contents=$(dpkg-deb --contents "$deb" | awk '{ print $6, $7, $8 }' | sed 's/ *$//')
for path in ./usr/lib/mirlo/mirlo ./usr/lib/mirlo/libmirlo_engine.so ./usr/lib/mirlo/data/app.so \
            ./usr/lib/mirlo/libmirlo_plugin_system_colors.so ./usr/lib/mirlo/libmirlo_plugin_url_launcher.so \
            ./usr/lib/mirlo/libmirlo_plugin_firebase_core.so ./usr/lib/mirlo/libmirlo_plugin_firebase_auth.so \
            ./usr/share/applications/org.mirlo.Mirlo.desktop \
            ./usr/share/metainfo/org.mirlo.Mirlo.metainfo.xml \
            ./usr/share/doc/mirlo/copyright ./usr/share/doc/mirlo/LICENSE \
            ./usr/share/doc/mirlo/licenses/Qt.txt; do
  grep -qx "$path" <<<"$contents" || fail "no $path"
done
grep -qx "./usr/bin/mirlo -> ../lib/mirlo/mirlo" <<<"$contents" || fail "/usr/bin/mirlo is not the link to the host"
for size in 16 24 32 48 64 128 256; do
  grep -qx "./usr/share/icons/hicolor/${size}x${size}/apps/mirlo.png" <<<"$contents" || fail "no ${size}px icon"
done
# Nothing of the build or the tests.
grep -E "tst_|test|fake|\.a$|/include/" <<<"$contents" && fail "test or build files in the package"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/org.mirlo.Mirlo.desktop
grep -qx "Name=MIRLO" "$desktop" || fail "desktop entry's Name"
grep -qx "Categories=Sports;" "$desktop" || fail "desktop entry's Categories"
skipped=
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop entry does not validate"
elif [[ ${MIRLO_TEST_REQUIRE_ALL:-} == 1 ]]; then
  fail "desktop-file-validate is missing (package desktop-file-utils)"
else
  echo "SKIP: desktop-file-validate is missing (package desktop-file-utils)"
  skipped=yes
fi
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.mirlo.Mirlo.metainfo.xml" ||
  fail "AppStream data does not validate"
# The unpacked libraries find each other through their own search paths, not the build's.
for binary in usr/lib/mirlo/mirlo usr/lib/mirlo/data/app.so; do
  missing=$(env -u LD_LIBRARY_PATH ldd "$root/$binary" | grep "not found" || true)
  [[ -z $missing ]] || fail "$binary: $missing"
done
version_line=$(env -u LD_LIBRARY_PATH -u DISPLAY "$root/usr/bin/mirlo" --version | head -n 1)
[[ $version_line == "mirlo $version (development configuration)" ]] || fail "mirlo --version: $version_line"

echo "$(du -k "$deb" | cut -f1) KiB, $(wc -l <<<"$contents") entries"
((failures == 0)) || exit 1
[[ -z $skipped ]] || exit 77  # counted as skipped (SKIP_RETURN_CODE)
