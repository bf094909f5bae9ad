#!/usr/bin/env bash
# Builds Vantiro and starts its window. The program is built in whatever configuration build/
# has (the test command's, with tests and benchmarks, or an earlier start's); a build/ that has
# none is configured without tests and benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
if [ ! -f build/CMakeCache.txt ]; then
  cmake --preset default -DVANTIRO_BUILD_TESTS=OFF -DVANTIRO_BENCH=OFF >/dev/null
fi
cmake --build --preset default --target vantiro -j"$(nproc)"
exec build/bin/vantiro "$@"
