#!/usr/bin/env bash
# Runs a Windows program under Wine, in a Wine folder of its own, and ends with the program's
# exit status. Usage: wine-run.sh WINE_FOLDER PROGRAM [ARGUMENTS...]
# The first run in a new folder sets it up, which takes several seconds.
set -euo pipefail
export WINEPREFIX=$(realpath -m "$1")
shift
export WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and Wine would offer to install them.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's own windows (the set-up progress box) have nowhere to go and need none.
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$WINEPREFIX"
exec wine "$@"
