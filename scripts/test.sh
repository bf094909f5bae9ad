#!/usr/bin/env bash
# Builds everything and runs every test: the whole suite in the optimised build and again
# under AddressSanitizer and UndefinedBehaviorSanitizer, the golden replay scripts, the window
# tests, a bounded run of every fuzz target, clang-format and clang-tidy; checks that the start
# command then builds nothing and that a Release build at -O3 passes with warnings as errors;
# then builds the Debian package, checks it with lintian and, as root, installs it on a fresh
# Debian 12 root.
#   scripts/test.sh [--quick]
#   --quick       the inner loop while working: the formatting, the build and the suite only
#   FUZZ_SECONDS  how long each fuzz target runs (default 30; 0 skips fuzzing)
# The last line says that all checks passed, and names each step that was skipped, and why.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=
case "${1:-}" in
  "") ;;
  --quick) quick=yes ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac
scripts/install-deps.sh test
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-30}
skipped=()
# Each step's heading tells how long the command has run so far.
started=$SECONDS
step() { echo "== $* ($((SECONDS - started)) s)"; }

step "formatting"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror

step "build and test"
# The start command may have configured the same build without tests and benchmarks.
cmake --preset default -DVANTIRO_BUILD_TESTS=ON -DVANTIRO_BENCH=ON >/dev/null
cmake --build --preset default -j"$jobs"
ctest --preset default -j"$jobs"
if [ -n "$quick" ]; then
  echo "formatting, build and suite passed; skipped: everything after them (--quick)"
  exit 0
fi

step "the start command after the tests"
# It builds in the configuration the tests left, so it finds nothing to build; without a display
# the program then says so on one line and ends with status 1.
start_status=0
start_log=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM scripts/start.sh 2>&1) ||
  start_status=$?
if grep -E '(Building|Linking) ' <<<"$start_log" || [ "$start_status" -ne 1 ] ||
   ! grep -q '^vantiro: ' <<<"$start_log"; then
  echo "scripts/start.sh after the tests (status $start_status):" >&2
  echo "$start_log" >&2
  exit 1
fi

step "release build at -O3"
cmake --preset default -DCMAKE_BUILD_TYPE=Release -B build-release >/dev/null
cmake --build build-release -j"$jobs"

step "build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"$jobs"
ctest --preset sanitize -j"$jobs"

if [ "$fuzz_seconds" -gt 0 ]; then
  step "fuzz targets, ${fuzz_seconds}s each"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j"$jobs"
  tests/fuzz/run_fuzzers.sh build-fuzz/bin "$fuzz_seconds"
else
  skipped+=("the fuzz targets (FUZZ_SECONDS=0)")
fi

step "clang-tidy"
# clang-tidy cannot read GCC's precompiled headers, so it reads the build's compile commands
# without them (every file includes what it uses itself).
tidy() {
  mkdir -p "$1/tidy"
  sed -e 's/ -Winvalid-pch//g' -e 's/ -include [^ ]*cmake_pch\.hxx//g' \
    "$1/compile_commands.json" >"$1/tidy/compile_commands.json"
  xargs -0 -n 4 -P "$jobs" clang-tidy-14 -p "$1/tidy" --quiet 2> >(grep -v 'warnings generated' >&2)
}
git ls-files -z '*.cpp' ':!:tests/fuzz/*' | tidy build
# The fuzz targets are compiled only in the fuzz build.
if [ "$fuzz_seconds" -gt 0 ]; then git ls-files -z 'tests/fuzz/*.cpp' | tidy build-fuzz; fi
step "Debian package, installed on a fresh Debian 12 root"
scripts/package.sh
fresh_log=$(mktemp)
fresh_status=0
tests/package/fresh_install.sh build-deb/vantiro_*.deb | tee "$fresh_log" || fresh_status=$?
if [ "$fresh_status" -eq 77 ]; then
  skipped+=("the fresh Debian 12 root: $(sed -n 's/^SKIPPED: //p' "$fresh_log")")
elif [ "$fresh_status" -ne 0 ]; then
  exit "$fresh_status"
fi
rm -f "$fresh_log"
if [ ${#skipped[@]} -eq 0 ]; then
  echo "all checks passed in $((SECONDS - started)) s"
else
  summary=$(printf '; %s' "${skipped[@]}")
  echo "all checks passed in $((SECONDS - started)) s; skipped: ${summary#; }"
fi
