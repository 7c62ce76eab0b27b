#!/usr/bin/env bash
# Sets up what is missing, builds, and opens the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The settings file is kept beside the executable, in build/release/app/.
exec build/release/app/KT5_VYX_Editor
