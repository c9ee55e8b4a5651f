#!/usr/bin/env bash
# Runs every test binary of a build tree once whole, in one process, in a
# shuffled order, so that a test leaning on state another test left behind
# fails here (CTest runs each test in a process of its own and hides that).
# The seed is printed; MERGELANE_TEST_SEED=N repeats an order.
# Usage: scripts/shuffled_tests.sh BUILD_DIR
set -euo pipefail
dir=$1
seed=${MERGELANE_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}

# The binaries CTest knows, so that a new test folder is covered without an edit here.
mapfile -t binaries < <(ctest --test-dir "$dir" --show-only=json-v1 | python3 -c '
import json, sys
seen = []
for test in json.load(sys.stdin).get("tests", []):
    command = test.get("command") or []
    if command and command[0] not in seen:
        seen.append(command[0])
print("\n".join(seen))')
if ((${#binaries[@]} == 0)); then
  echo "shuffled: no test binaries found in $dir" >&2
  exit 1
fi

logs="$dir/shuffled"
mkdir -p "$logs"
echo "shuffled: ${#binaries[@]} test binaries, seed $seed"
pids=()
for binary in "${binaries[@]}"; do
  name=$(basename "$binary")
  timeout 1200 "$binary" --gtest_shuffle --gtest_random_seed="$seed" >"$logs/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!binaries[@]}"; do
  name=$(basename "${binaries[$i]}")
  if wait "${pids[$i]}"; then
    echo "shuffled: $name passed"
  else
    status=$?
    failed=1
    echo "shuffled: $name FAILED (exit $status); repeat with:" \
      "${binaries[$i]} --gtest_shuffle --gtest_random_seed=$seed"
    grep -E '^\[  FAILED  \]' "$logs/$name.log" | sort -u || tail -n 30 "$logs/$name.log"
  fi
done
exit "$failed"
