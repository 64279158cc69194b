#!/usr/bin/env bash
# Installs what is missing, builds the Release and the Debug (AddressSanitizer
# and UndefinedBehaviorSanitizer) configurations, and runs every test in both,
# the window test under Xvfb included; then builds the fuzz targets with clang
# and runs each for a short fixed time, and runs the platform, modem and
# program tests under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)
status=0
for config in Release:build Debug:build-debug; do
  type=${config%%:*} dir=$root/${config##*:}
  echo "== $type build"
  extra=(-DKZ_WERROR=ON)
  [ "$type" = Debug ] && extra+=(-DKZ_BENCH=OFF)
  "$root/scripts/build.sh" "$dir" "$type" "${extra[@]}"
  echo "== $type tests"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 600) || status=1
done
# The fuzz targets (clang's libFuzzer) run for a short fixed time each.
echo "== Fuzz build"
fuzz=$root/build-fuzz
cmake -S "$root" -B "$fuzz" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DKZ_FUZZ=ON -DKZ_BENCH=OFF >/dev/null
# Every target of the configuration, as a developer would build it.
cmake --build "$fuzz" -j"$jobs"
echo "== Fuzz runs"
(cd "$fuzz" && ctest --output-on-failure -R '_fuzz$') || status=1
# ThreadSanitizer: the platform tests (the modem among them) and the program
# tests, whose program runs are built with it too. Any report fails the run.
echo "== ThreadSanitizer build"
tsan=$root/build-tsan
cmake -S "$root" -B "$tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKZ_TSAN=ON -DKZ_BENCH=OFF -DKZ_WERROR=ON >/dev/null
cmake --build "$tsan" -j"$jobs" --target tests_platform tests_program kzview kzpractice
echo "== ThreadSanitizer tests"
for t in tests_platform tests_program; do
  (cd "$tsan" && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" "tests/$t") || status=1
done
exit $status
