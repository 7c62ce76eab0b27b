#!/usr/bin/env bash
# Configures (once) and builds one build folder. Usage: build.sh FOLDER [cmake options...]
set -euo pipefail
folder=$1
shift
cd "$(dirname "$0")/.."
if [ ! -f "$folder/build.ninja" ]; then
  cmake -S . -B "$folder" -G Ninja "$@" >/dev/null
fi
cmake --build "$folder"
