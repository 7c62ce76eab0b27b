#!/usr/bin/env bash
# Installs what making and checking the release files needs from Debian, only what is missing.
# Usage: setup-packaging.sh [deb]: with "deb" only what the Debian package needs.
set -euo pipefail
deb=(
  dpkg-dev help2man                 # the package's computed dependencies; the man pages
  lintian appstream desktop-file-utils  # checks of the package, its metadata and desktop entry
)
others=(
  nsis                              # the Windows installer
  debootstrap                       # a fresh Debian root to install the package into
)
if [ "${1:-}" = deb ]; then
  others=()
fi
"$(dirname "$0")/install-missing.sh" "${deb[@]}" "${others[@]}"
