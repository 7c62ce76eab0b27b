#!/usr/bin/env bash
# Builds Qt (Core, Gui, Widgets, Test) and QScintilla for 64-bit Windows from Debian's own source
# packages, with the mingw-w64 cross compiler, into a cache folder outside the source tree.
# Each stage leaves a stamp, so a second run does nothing and an interrupted run resumes.
# A cold build takes about 45 minutes on two cores.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/setup-windows.sh

cache=$(scripts/windows-qt-cache.sh)
prefix=$cache/install
sources=$cache/sources
work=$cache/work
mkdir -p "$sources" "$work"
jobs=$(nproc)
stage() { echo "[windows-qt $(date +%H:%M:%S)] $*"; }

if [ -f "$cache/done" ]; then
  stage "Qt and QScintilla for Windows are ready in $prefix"
  exit 0
fi

# Source packages from the archive this machine already uses, through a private list folder so
# that the machine's own apt configuration is left alone.
if [ ! -f "$sources/fetched" ]; then
  stage "fetching the source packages qt6-base and qscintilla2"
  apt_dir=$sources/apt
  mkdir -p "$apt_dir/lists/partial"
  sed -n 's/^Types: deb$/Types: deb-src/;p' /etc/apt/sources.list.d/debian.sources \
    >"$apt_dir/sources.sources"
  apt_options=(-o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Etc::SourceList=/dev/null"
               -o "Dir::Etc::SourceParts=$apt_dir" -o "APT::Sandbox::User=root")
  apt-get "${apt_options[@]}" update -qq
  (cd "$sources" && apt-get "${apt_options[@]}" source --download-only \
     qt6-base=6.4.2+dfsg-10 qscintilla2=2.13.3+dfsg-3)
  touch "$sources/fetched"
fi

if [ ! -f "$work/qtbase.unpacked" ]; then
  stage "unpacking qt6-base"
  rm -rf "$work/qtbase"
  mkdir -p "$work/qtbase"
  tar -xJf "$sources"/qt6-base_6.4.2+dfsg.orig.tar.xz -C "$work/qtbase" --strip-components=1
  rm -f "$work/qtbase.patched"
  touch "$work/qtbase.unpacked"
fi

# Qt's GUI library builds the DirectWrite font database only with Direct2D, which is left out
# here, but the Windows platform plugin asks for it whenever DirectWrite 3 is there.
if [ ! -f "$work/qtbase.patched" ]; then
  stage "patching qt6-base"
  patch -d "$work/qtbase" -p1 --forward --quiet \
    <"$root/cmake/windows/qtbase-directwrite-without-direct2d.patch"
  touch "$work/qtbase.patched"
fi

if [ ! -f "$work/qtbase.installed" ]; then
  stage "configuring Qt for Windows"
  # Only what the window needs. The tablet header is not in Debian's source, and dynamic OpenGL
  # only goes off with INPUT_opengl on the first configure.
  cmake -S "$work/qtbase" -B "$work/qtbase-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DINPUT_opengl=no \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF -DFEATURE_vulkan=OFF \
    -DINPUT_pcre=qt -DINPUT_libpng=qt -DINPUT_libjpeg=no -DINPUT_harfbuzz=qt \
    -DINPUT_freetype=qt -DINPUT_doubleconversion=qt -DINPUT_zlib=qt >"$work/qtbase-configure.log"
  stage "building Qt for Windows (the long stage; progress in $work/qtbase-build.log)"
  nice -n 19 cmake --build "$work/qtbase-build" --parallel "$jobs" >"$work/qtbase-build.log"
  cmake --install "$work/qtbase-build" >/dev/null
  touch "$work/qtbase.installed"
fi

if [ ! -f "$work/qscintilla.installed" ]; then
  stage "unpacking qscintilla2 with Debian's patches"
  rm -rf "$work/qscintilla"
  (cd "$work" && dpkg-source --no-check -x "$sources"/qscintilla2_2.13.3+dfsg-3.dsc qscintilla >/dev/null)
  stage "building QScintilla for Windows"
  "$prefix/bin/qt-cmake" -S "$root/cmake/windows/qscintilla" -B "$work/qscintilla-build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQSCINTILLA_SOURCE_DIR="$work/qscintilla" >"$work/qscintilla-configure.log"
  nice -n 19 cmake --build "$work/qscintilla-build" --parallel "$jobs" >"$work/qscintilla-build.log"
  cmake --install "$work/qscintilla-build" >/dev/null
  touch "$work/qscintilla.installed"
fi

touch "$cache/done"
stage "Qt and QScintilla for Windows are ready in $prefix"
