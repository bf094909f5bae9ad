#!/usr/bin/env bash
# Builds Vantiro and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset default -DVANTIRO_BUILD_TESTS=OFF -DVANTIRO_BENCH=OFF >/dev/null
cmake --build --preset default --target vantiro -j"$(nproc)"
exec build/bin/vantiro "$@"
