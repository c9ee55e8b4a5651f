#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: every test
# in a process of its own, then every test binary whole and shuffled. A
# skipped test fails the run: here every test can run (the window tests on
# SDL's offscreen driver), so a skip means something is broken.
# Usage: scripts/test.sh [--sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh
dir=$(scripts/build.sh "$@" | tail -n 1)
if [ "${1:-}" = "--sanitize" ]; then
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  # Leak checks stay on; only the software GL driver's own leaks are suppressed.
  export LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan_suppressions.txt:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" | tee "$dir/ctest.log"
if grep -q '(Skipped)' "$dir/ctest.log"; then
  echo "unexpected skips (nothing here should skip):" >&2
  grep '(Skipped)' "$dir/ctest.log" >&2
  exit 1
fi

scripts/shuffled_tests.sh "$dir"
