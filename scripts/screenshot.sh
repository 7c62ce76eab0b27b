#!/usr/bin/env bash
# Renders the window headless with the sample file loaded and located, into docs/window.png, the
# preview of a multiply on it into docs/preview.png, and the About box into docs/about.png; the
# recipe window with examples/recipe.toml into docs/recipe.png, and the report of its dry run on
# examples/mod into docs/recipe-report.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
mkdir -p docs
QT_QPA_PLATFORM=offscreen build/release/tests/app/window_screenshot examples/weapons.vyx docs/window.png \
  docs/preview.png docs/about.png
QT_QPA_PLATFORM=offscreen build/release/tests/app/recipe_screenshot examples/recipe.toml \
  examples/mod/ammunition.vyx examples/mod docs/recipe.png docs/recipe-report.png
echo "Saved docs/window.png, docs/preview.png, docs/about.png, docs/recipe.png and" \
  "docs/recipe-report.png"
