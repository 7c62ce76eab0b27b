#!/usr/bin/env bash
# Installs what making and checking the release files needs from Debian, only what is missing:
# the man pages' maker, the Debian package's checkers, the Windows installer's compiler and the
# tool that makes a fresh Debian root for the package's install test.
set -euo pipefail
packages=(
  dpkg-dev help2man                 # the package's computed dependencies; the man pages
  lintian appstream desktop-file-utils  # checks of the package, its metadata and desktop entry
  nsis                              # the Windows installer
  debootstrap                       # a fresh Debian root to install the package into
)
"$(dirname "$0")/install-missing.sh" "${packages[@]}"
