#!/usr/bin/env bash
# Sets up what is missing, then builds and runs the whole test suite twice: in the normal build,
# and in a build with AddressSanitizer and UndefinedBehaviorSanitizer, where any finding fails.
# The core's, the settings' and the batch tool's tests run a third time with ThreadSanitizer.
# Then cross-builds the Windows programs without the window and runs their tests under Wine, and
# builds the Debian package and checks it with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

scripts/build.sh build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/release --output-on-failure -j "$jobs"

scripts/build.sh build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVYX_SANITIZE=ON -DVYX_BUILD_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

# The batch tool works on several files at once, on threads of its own; a data race fails here.
scripts/build.sh build/threads -DCMAKE_BUILD_TYPE=Debug -DVYX_SANITIZE_THREADS=ON \
  -DVYX_BUILD_APP=OFF -DVYX_BUILD_BENCHMARKS=OFF
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/threads --output-on-failure -j "$jobs"

# Each fuzz target once over its seeds and past findings, built with clang in build/fuzz.
scripts/fuzz.sh --regress

# The core, the settings and the batch tool for Windows, their tests under Wine.
scripts/test-windows.sh build/windows build/release

# The window's tests for Windows need Qt built for Windows, which takes longer than a test run may;
# they run here once scripts/build-windows-qt.sh (or scripts/package-windows.sh) has built it.
if [ -f "$(scripts/windows-qt-cache.sh)/done" ]; then
  scripts/test-windows-window.sh build/windows-window
  echo "The window's tests for Windows passed under Wine."
else
  echo "The window's tests for Windows did not run: Qt for Windows is not built yet" \
       "(scripts/build-windows-qt.sh builds it)."
fi
# The Debian package, built as Debian builds its own, and lintian's check of it; installing it
# into a fresh Debian root and the Windows installer are left to scripts/release.sh.
scripts/package-deb.sh
echo "All tests passed: in the normal build, with the address and the thread sanitizers, the fuzz" \
  "regression, the Windows build under Wine and lintian's check of the Debian package."
