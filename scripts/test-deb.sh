#!/usr/bin/env bash
# Installs the Debian package into a brand-new Debian 12 root and uses it there
# (scripts/test-deb-in-root.sh): apt-get pulls its dependencies from the archive, the batch tool
# edits the example file, the editor starts headless with the example on its command line and
# must show it located, its settings go to the user's folder (also for a copy of the batch tool
# in a read-only folder); the package is then purged and must leave none of its files behind.
# Usage: test-deb.sh [DEB]   (by default the package that scripts/package-deb.sh wrote)
# The root is made by the fresh-debian-root tool (FRESH_DEBIAN_ROOT, by default the one in
# ../shared/tools), which clones the project into it. It runs as root.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(realpath "${1:-$(find dist -maxdepth 1 -name 'kt5-vyx-editor_*.deb' | sort | tail -n 1)}")
fresh_root=${FRESH_DEBIAN_ROOT:-$(realpath ..)/shared/tools/fresh-debian-root}
[ -x "$fresh_root" ] || { echo "test-deb: no fresh-debian-root tool at $fresh_root" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# What the packaged batch tool makes of the example here, the bytes it must make there too.
dpkg-deb --extract "$deb" "$work/unpacked"
cp examples/weapons.vyx "$work/expected.vyx"
"$work/unpacked/usr/bin/KT5_VYX_Batch" --start TAmmunitionDescriptor --inside "'WTYP_SMG'" \
  --end ']' --search 'PorteeMaximale                    = ' --multiply 0.5 "$work/expected.vyx" \
  >/dev/null

# The tool clones the project it is given: a clone of this one, with the package and the expected
# file committed into it, brings them into the root and leaves this repository as it is.
git clone -q . "$work/project"
cp "$deb" "$work/expected.vyx" "$work/project/"
git -C "$work/project" add -f "$(basename "$deb")" expected.vyx
git -C "$work/project" -c user.name=test-deb -c user.email=test-deb@localhost \
  commit -q -m "The package under test"
"$fresh_root" "$work/project" bash scripts/test-deb-in-root.sh "$(basename "$deb")" expected.vyx
