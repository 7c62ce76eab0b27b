#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and only those that are
# missing, so that a second run is quick.
set -euo pipefail

packages=(
  cmake ninja-build g++            # build tools
  libtsan2                         # ThreadSanitizer's run-time, for the test run that uses it
  qt6-base-dev libqscintilla2-qt6-dev  # the window and the editor component
  librsvg2-bin                     # the icon's PNGs, made from its drawing at build time
  libgtest-dev libbenchmark-dev    # tests and benchmarks
  libtomlplusplus-dev              # recipe files (header-only; also copied into the Windows build)
  fonts-liberation                 # a truly monospaced face for the editor
  locales                          # a comma-decimal locale, to prove numbers ignore it
  clang libclang-rt-14-dev         # the fuzz targets (libFuzzer comes with clang's runtime)
  mawk time util-linux             # the speed comparisons in scripts/awk-speed.sh and
                                   # scripts/recipe-speed.sh (taskset)
  acl attr e2fsprogs               # tests of saved rights (setfacl, setfattr, chattr) and of a
                                   # file system with whole-second times (mkfs.ext4)
)

"$(dirname "$0")/install-missing.sh" "${packages[@]}"

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  "${as_root[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
