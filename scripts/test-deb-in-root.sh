#!/usr/bin/env bash
# Run by scripts/test-deb.sh as root in a fresh Debian 12 root, in the project cloned there with
# the package and the batch tool's expected result added. Usage: test-deb-in-root.sh DEB EXPECTED
set -euo pipefail
deb=$1 expected=$(realpath "$2")
export DEBIAN_FRONTEND=noninteractive
version=$(dpkg-deb --field "$deb" Version)
fail() { echo "test-deb: $*" >&2; exit 1; }

echo "Installing $deb with its dependencies (Depends only):"
apt-get update -qq
apt-get install -y -qq --no-install-recommends "./$deb" >/dev/null
dpkg-query -W -f='${Package} ${Version} ${Status}\n' kt5-vyx-editor
files=$(dpkg -L kt5-vyx-editor)

for program in KT5_VYX_Batch KT5_VYX_Editor; do
  [ "$("$program" --version)" = "$program $version" ] || fail "$program --version is not $version"
  [ -f "/usr/share/man/man1/$program.1.gz" ] || fail "no man page for $program"
done
echo "Both programs say version $version; both have a man page."

work=$(mktemp -d)
cp /usr/share/doc/kt5-vyx-editor/examples/weapons.vyx "$work/"
output=$(KT5_VYX_Batch --start TAmmunitionDescriptor --inside "'WTYP_SMG'" --end ']' \
  --search 'PorteeMaximale                    = ' --multiply 0.5 "$work/weapons.vyx")
echo "$output"
[ "$output" = "$work/weapons.vyx: Done (8 of 3). Saved." ] || fail "the batch tool's report differs"
cmp "$work/weapons.vyx" "$expected" || fail "the batch tool saved other bytes than the build did"

# Where --settings looks: the message for a missing file names it.
looks_for() {
  local status=0 answer
  answer=$("$1" --settings --list "$work/weapons.vyx" 2>&1) || status=$?
  [ "$status" -eq 2 ] && grep -qF "there is no settings file \"$2\"" <<<"$answer" ||
    fail "$1 --settings does not look for $2: $answer"
}
# The programs lie in /usr/bin, which is never the settings' place: root's settings folder is.
settings=/root/.config/KT5_VYX_Editor/KT5_VYX_Editor.ini
looks_for KT5_VYX_Batch "$settings"
# A copy in a folder of its own keeps them beside it, until the folder is made read-only (a
# read-only bind mount, which holds for root too).
mkdir /srv/copy
cp /usr/bin/KT5_VYX_Batch /srv/copy/
looks_for /srv/copy/KT5_VYX_Batch /srv/copy/KT5_VYX_Editor.ini
mount --bind /srv/copy /srv/copy
mount -o remount,bind,ro /srv/copy /srv/copy
looks_for /srv/copy/KT5_VYX_Batch "$settings"
umount /srv/copy
rm -r /srv/copy
echo "--settings looks beside a copy in a writable folder, and in $settings for the installed" \
  "program and for a copy in a read-only folder."

echo "Installing the tools of the window's test:"
apt-get install -y -qq --no-install-recommends xvfb xauth xdotool x11-apps x11-utils \
  python3 >/dev/null
cp /usr/share/doc/kt5-vyx-editor/examples/weapons.vyx "$work/shown.vyx"
CLOSE_WINDOW=1 scripts/window-smoke.sh "$work/window.png" - "" KT5_VYX_Editor "$work/shown.vyx"
grep -qxF "FilePath=$work/shown.vyx"$'\r' "$settings" ||
  fail "the editor did not keep the file's path in $settings"
echo "The editor kept its settings in $settings."

apt-get purge -y -qq kt5-vyx-editor >/dev/null
if dpkg-query -W -f='${Status}' kt5-vyx-editor 2>/dev/null | grep -q 'installed'; then
  fail "the package is still installed"
fi
left=$(while IFS= read -r path; do
  if [ -e "$path" ] && [ ! -d "$path" ]; then echo "$path"; fi
done <<<"$files")
[ -z "$left" ] || fail "files left behind after the purge: $left"
[ ! -e /usr/share/doc/kt5-vyx-editor ] || fail "its documentation folder is left behind"
echo "Purged: none of the package's $(wc -l <<<"$files") files and folders is left."
echo "The package installed, worked and uninstalled cleanly in a fresh Debian 12 root."
