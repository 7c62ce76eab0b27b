#!/usr/bin/env bash
# Makes every release file into dist/, each tested, with a SHA256SUMS file over them:
#   KT5_VYX_Editor-<version>-windows-x64.zip        the Windows programs, for use without installing
#   KT5_VYX_Editor-<version>-windows-x64-setup.exe  the Windows installer
#   kt5-vyx-editor_<version>_<arch>.deb              the Debian package
# The Windows files are tested under Wine (scripts/package-windows.sh), the package with lintian
# and by installing it into a fresh Debian 12 root (scripts/test-deb.sh, which needs root). The
# first run builds Qt for Windows, about 45 minutes on two quiet cores; later runs reuse it.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p dist
rm -f dist/*.zip dist/*.exe dist/*.deb dist/SHA256SUMS

scripts/package-windows.sh
scripts/package-deb.sh
scripts/test-deb.sh

(cd dist && sha256sum -- *.zip *.exe *.deb >SHA256SUMS)
echo "The release files, all tested:"
(cd dist && ls -l -- *.zip *.exe *.deb SHA256SUMS)
