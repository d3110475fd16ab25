#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for Windows and the libraries MIRLO links (QtKeychain, QCoro) from source with
# Debian's mingw-w64, into one prefix that the Windows build of the product uses.
#
#   scripts/windows/build-deps.sh [SOURCES_DIR]
#
# SOURCES_DIR (default ../shared/deps beside the checkout) holds the upstream release archives of
# qtdeclarative, qtsvg, qtkeychain and qcoro (checked against the hashes pinned below); qtbase
# comes from Debian's own source package, fetched with apt. Nothing else is downloaded and no
# prebuilt Windows binary is used: Debian's Linux Qt tools (moc, rcc, qmlcachegen, qsb, ...)
# serve as the host tools.
#
# Building takes one and a half hours on two cores. What this recipe leaves in its cache folder,
# packed once as one archive (see ../shared/windows-deps/README.md), is unpacked instead when it
# is in $MIRLO_WINDOWS_DEPS_ARCHIVES (default ../shared/windows-deps beside the checkout) under
# this recipe's name with the SHA-256 pinned below: a minute. A recipe changed without a new
# archive builds from source, and says so.
#
# The result is cached in $MIRLO_WINDOWS_DEPS_CACHE (default ~/.cache/mirlo/windows-deps), in a
# folder named after the source versions and this recipe's version, so it is built once per
# machine. An interrupted run picks up where it stopped: each part is stamped once installed,
# and a part's build folder is kept until then. The prefix's path is printed at the end and is
# also in the file "prefix" beside the cache's folders. Runs at low priority (nice, idle I/O)
# so that other work on the machine keeps its speed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

sources=${1:-$repo/../shared/deps}

# The upstream releases, by the hash each must have.
declare -A pinned=(
  [qtdeclarative-6.4.2.tar.gz]=88f5e83ebfa7000387f783ad2a21a645dd42cf9cf284743feaaeda584159484e
  [qtsvg-6.4.2.tar.gz]=78b2a8af79f71ee8924ce4be96e0f07c381e8ccc5a35ae6f300729e83df3234f
  [qtkeychain-0.13.2.tar.gz]=a281d1663dc7d85039a63e130daed30162128213719dd11e7817cf7b69be14f3
  [qcoro-0.8.0.tar.gz]=49b9e04c88e035edac571f18ba23a6cb3cf575de3b798894f320d9414d5c6d40
)
qtbase_version=6.4.2
# Bump when a part's options change, so that a cache built another way is not taken for this one
# (and pin the archive made from the new recipe below).
recipe=1
# The archive of this recipe's cache folder, made from the recipe at project commit 42d3962.
archive_sha256=4c83d59b7e2f6482e42fa8ff2d4e72683ba4639c137e952dabbd1f5890d89ea1
archives=${MIRLO_WINDOWS_DEPS_ARCHIVES:-$repo/../shared/windows-deps}

jobs=${MIRLO_WINDOWS_DEPS_JOBS:-$(nproc)}
cache_root=${MIRLO_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mirlo/windows-deps}
cache=$cache_root/qt-$qtbase_version-keychain-0.13.2-qcoro-0.8.0-r$recipe
prefix=$cache/prefix

log() { printf '[%(%H:%M:%S)T] %s\n' -1 "$*"; }
timed() { # NAME COMMAND...: runs a part unless stamped, and prints its time
  local name=$1 started=$SECONDS
  shift
  if [ -f "$cache/stamps/$name" ]; then
    log "$name: cached"
    return
  fi
  log "$name: building"
  "$@"
  touch "$cache/stamps/$name"
  log "$name: done in $((SECONDS - started)) s"
}

check_archives() {
  local name actual
  sources=$(cd "$sources" && pwd)
  for name in "${!pinned[@]}"; do
    [ -f "$sources/$name" ] || { echo "missing $sources/$name" >&2; exit 1; }
    actual=$(sha256sum "$sources/$name" | cut -d' ' -f1)
    if [ "$actual" != "${pinned[$name]}" ]; then
      echo "$sources/$name has SHA-256 $actual, expected ${pinned[$name]}" >&2
      exit 1
    fi
  done
  log "source archives: hashes match"
}

# What the parts and the product's Windows build run on: the cross compiler and Debian's Qt tools.
install_tools() {
  local packages=(g++-mingw-w64-x86-64-posix cmake ninja-build dpkg-dev
    qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
    qt6-shadertools-dev qt6-shader-baker qt6-tools-dev-tools)
  local missing=() package
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
  done
  if ((${#missing[@]})); then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# Debian's source packages (qt6-base): the same mirror and keyring as the binary entries.
add_source_entries() {
  local sources_file=/etc/apt/sources.list.d/mirlo-deb-src.sources
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$sources_file"
    DEBIAN_FRONTEND=noninteractive apt-get update -q
  fi
}

fetch_qtbase() {
  local folder
  folder=$(find "$cache/src" -maxdepth 1 -type d -name "qt6-base-$qtbase_version*" | head -n 1)
  if [ -z "$folder" ]; then
    local version
    version=$(apt-cache showsrc qt6-base | awk -v want="$qtbase_version" \
      '/^Version:/ && index($2, want) == 1 { print $2; exit }')
    [ -n "$version" ] || { echo "Debian offers no qt6-base $qtbase_version source" >&2; exit 1; }
    (cd "$cache/src" && apt-get source -q "qt6-base=$version")
  fi
}

unpack() { # ARCHIVE: into $cache/src once
  local archive=$1 name
  name=$(basename "$archive" .tar.gz)
  [ -d "$cache/src/$name" ] || tar -xzf "$sources/$archive" -C "$cache/src"
}

cmake_part() { # NAME SOURCE_DIR [configure options]: configure (once), build, install
  local name=$1 source=$2
  shift 2
  local build=$cache/build/$name
  if [ ! -f "$build/build.ninja" ]; then
    cmake -G Ninja -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
  fi
  nice -n 19 ionice -c 3 cmake --build "$build" --parallel "$jobs"
  cmake --install "$build"
}

# The toolchain files are copied into the cache: Qt's installed toolchain file loads the one
# qtbase was configured with by its path, which must outlive this checkout.
toolchain() {
  mkdir -p "$cache/toolchain"
  cp "$repo/cmake/toolchains/mingw-w64.cmake" "$repo/cmake/toolchains/mingw-w64-shared-runtime.cmake" \
    "$cache/toolchain/"
}

qtbase() {
  local source
  source=$(find "$cache/src" -maxdepth 1 -type d -name "qt6-base-$qtbase_version*" | head -n 1)
  cmake_part qtbase "$source" \
    -DCMAKE_TOOLCHAIN_FILE="$cache/toolchain/mingw-w64-shared-runtime.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR= \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_widgets=OFF -DFEATURE_printsupport=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_openssl=OFF -DFEATURE_schannel=ON -DINPUT_opengl=desktop \
    -DFEATURE_tabletevent=OFF -DFEATURE_testlib=OFF -DFEATURE_concurrent=OFF
}

# What builds on the Qt just made: its own toolchain file (which loads ours) and Debian's host
# tools.
on_qt=(-DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DCMAKE_CROSSCOMPILING_EMULATOR= -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF)

# Only what the pages load: the QML engine, Qt Quick, Layouts, Shapes, the Controls with the
# Basic and Material styles, the Dialogs (with their Qt Quick implementation and the folder list
# model it uses). Qt's feature switches leave the other styles, the native style, the test and
# tooling modules in the build, so their folders are taken out of the unpacked source.
trim_qtdeclarative() {
  local source=$cache/src/qtdeclarative-6.4.2/src
  sed -i -E '/^\s*add_subdirectory\((fusion|imagine|universal|windows|designer)\)/d' "$source/quickcontrols2/CMakeLists.txt"
  sed -i -E '/^\s*add_subdirectory\((quicknativestyle|qmltest|quicktestutils|quickcontrolstestutils|particles|quickwidgets|qmllocalstorage|qmlxmllistmodel)\)/d' "$source/CMakeLists.txt"
  sed -i -E '/^\s*add_subdirectory\(tooling\)/d' "$source/imports/CMakeLists.txt"
  sed -i -E '/^\s*add_subdirectory\((animation|platform|wavefrontmesh|sharedimage)\)/d' "$source/labs/CMakeLists.txt"
  sed -i -E '/^\s*add_subdirectory\((qmltooling|qmllint)\)/d' "$source/plugins/CMakeLists.txt"
}

qtdeclarative() {
  cmake_part qtdeclarative "$cache/src/qtdeclarative-6.4.2" "${on_qt[@]}" \
    -DFEATURE_qml_debug=OFF -DFEATURE_quick_designer=OFF -DFEATURE_quick_particles=OFF \
    -DFEATURE_qml_xmllistmodel=OFF -DFEATURE_qml_preview=OFF -DFEATURE_qml_profiler=OFF
}

qtsvg() {
  cmake_part qtsvg "$cache/src/qtsvg-6.4.2" "${on_qt[@]}"
}

qtkeychain() { # Credential Manager on Windows
  cmake_part qtkeychain "$cache/src/qtkeychain-0.13.2" "${on_qt[@]}" \
    -DBUILD_WITH_QT6=ON -DBUILD_TRANSLATIONS=OFF -DBUILD_TEST_APPLICATION=OFF -DBUILD_SHARED_LIBS=ON
}

qcoro() {
  cmake_part qcoro "$cache/src/qcoro-0.8.0" "${on_qt[@]}" \
    -DUSE_QT_VERSION=6 -DBUILD_TESTING=OFF -DQCORO_BUILD_EXAMPLES=OFF -DQCORO_WITH_QTDBUS=OFF \
    -DQCORO_WITH_QTWEBSOCKETS=OFF -DQCORO_WITH_QTQUICK=OFF
}

parts=(qtbase-source qtbase qtdeclarative-trimmed qtdeclarative qtsvg qtkeychain qcoro)
all_stamped() {
  local part
  for part in "${parts[@]}"; do [ -f "$cache/stamps/$part" ] || return 1; done
}

# The recipe's cache folder from the shared archive, when it is there and is the one pinned.
# Returns 1 (and says why) when the prefix has to be built.
unpack_archive() {
  local name archive actual
  name=$(basename "$cache")
  archive=$archives/$name.tar.xz
  if [ ! -f "$archive" ]; then
    log "no archive $archive (recipe $recipe): building from source"
    return 1
  fi
  actual=$(sha256sum "$archive" | cut -d' ' -f1)
  if [ "$actual" != "$archive_sha256" ]; then
    log "$archive has SHA-256 $actual, this recipe pins $archive_sha256: building from source"
    return 1
  fi
  log "unpacking $archive"
  local partial=$cache_root/.unpacking
  rm -rf "$partial"
  mkdir -p "$partial"
  tar -xJf "$archive" -C "$partial"
  [ -d "$partial/$name/prefix" ] || { echo "$archive holds no $name/prefix" >&2; exit 1; }
  # What a partial run of the recipe left is replaced as a whole: the archive is complete.
  rm -rf "$cache"
  mv "$partial/$name" "$cache"
  rmdir "$partial"
}

main() {
  local started=$SECONDS part
  if all_stamped; then
    for part in "${parts[@]}"; do log "$part: cached"; done
  elif unpack_archive; then
    for part in "${parts[@]}"; do log "$part: cached (unpacked)"; done
  else
    build_from_source
  fi
  install_tools
  log "prefix: $prefix"
  echo "$prefix" > "$cache_root/prefix"
  log "all parts in $((SECONDS - started)) s"
}

build_from_source() {
  local archive
  check_archives
  mkdir -p "$cache/src" "$cache/build" "$cache/stamps"
  add_source_entries
  toolchain
  timed qtbase-source fetch_qtbase
  timed qtbase qtbase
  for archive in "${!pinned[@]}"; do unpack "$archive"; done
  timed qtdeclarative-trimmed trim_qtdeclarative
  timed qtdeclarative qtdeclarative
  timed qtsvg qtsvg
  timed qtkeychain qtkeychain
  timed qcoro qcoro
}
main
