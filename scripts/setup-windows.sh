#!/usr/bin/env bash
# Installs what building and testing the Windows programs needs from Debian, only what is missing:
# the mingw-w64 cross compiler, GoogleTest's sources, Wine to run the results, the host Qt tools
# for cross-building Qt, and the tools that unpack source packages.
set -euo pipefail
packages=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools  # the cross compiler (posix threads)
  googletest                       # GoogleTest's sources, built with the cross compiler
  wine wine64                      # runs the Windows tests here
  qt6-base-dev-tools qt6-base-dev  # host moc, rcc and uic for the cross-built Qt
  dpkg-dev patch                   # unpacks Debian source packages with their patches; our own
  xauth xvfb zip unzip             # the window's smoke run and the release zip
  xdotool x11-apps x11-utils python3  # clicks, and a picture of the virtual display
  librsvg2-bin icoutils            # the editor's icon, as PNGs and as the .ico in its executable
)
"$(dirname "$0")/install-missing.sh" "${packages[@]}"
