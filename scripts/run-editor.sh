#!/usr/bin/env bash
# Sets up what is missing, builds, and opens the editor.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "The editing core is built; the editor window comes in a later version."
