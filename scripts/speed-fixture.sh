# Sourced by the speed scripts: builds the given targets in $folder, generates (once) the VYX
# file of $megabytes MB they time, and sets the job's four texts. Leaves $work, a scratch
# folder removed on exit, $source_file, $bytes and now().
if [ ! -f "$folder/build.ninja" ]; then
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$folder" --target "$@" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source_file=${TMPDIR:-/tmp}/vyx-bench-${megabytes}mb.vyx
if [ ! -f "$source_file" ]; then
  "$folder/tests/support/generate_vyx" "$source_file.partial" "$megabytes" >/dev/null
  mv "$source_file.partial" "$source_file"
fi
bytes=$(stat -c %s "$source_file")

start='TAmmunitionDescriptor'
inside="WeaponDescriptionToken            = 'WTYP_SMG'"
end=']'
search='PorteeMaximale                    = '

now() { date +%s%N; }
