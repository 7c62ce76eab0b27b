#!/usr/bin/env bash
# Cross-builds the core, the settings, the batch tool and their tests as 64-bit Windows programs
# with Debian's mingw-w64 g++, and runs the tests under Wine (in a Wine folder inside the build
# folder). With a Linux build folder, the Windows batch tool is also compared with the Linux one.
# Usage: test-windows.sh [BUILD_FOLDER [LINUX_BUILD_FOLDER]]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build/windows}
linux_build=${2:+$(realpath "$2")}
scripts/setup-windows.sh

# -O2 as in the Linux build; g++ 12 warns falsely about string copies at -O3.
scripts/build.sh "$folder" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/windows/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DVYX_BUILD_APP=OFF -DVYX_BUILD_BENCHMARKS=OFF \
  -DVYX_GOOGLETEST_SOURCE=/usr/src/googletest
if [ -n "$linux_build" ]; then
  cmake "$folder" -DVYX_LINUX_BUILD="$linux_build" >/dev/null
  cmake --build "$linux_build" --target KT5_VYX_Batch generate_vyx
fi
ctest --test-dir "$folder" --output-on-failure -j "$(nproc)"
