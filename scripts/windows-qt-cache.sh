#!/usr/bin/env bash
# Prints the folder that holds Qt and QScintilla built for Windows. The name carries the source
# package versions and the cross compiler's package version, so a change of any of them builds
# anew instead of mixing old and new.
set -euo pipefail
qt_version=6.4.2+dfsg-10
qscintilla_version=2.13.3+dfsg-3
compiler_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null || echo none)
cache_root=${VYX_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kt5-vyx-windows}
echo "$cache_root/qt-${qt_version}_qscintilla-${qscintilla_version}_mingw-posix-${compiler_version}"
