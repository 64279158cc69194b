#!/usr/bin/env bash
# Installs what is missing, builds the Release and the Debug (AddressSanitizer
# and UndefinedBehaviorSanitizer) configurations, and runs every test in both,
# the window test under Xvfb included.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)
status=0
for config in Release:build Debug:build-debug; do
  type=${config%%:*} dir=$root/${config##*:}
  echo "== $type build"
  extra=()
  [ "$type" = Debug ] && extra=(-DKZ_BENCH=OFF)
  "$root/scripts/build.sh" "$dir" "$type" "${extra[@]}"
  echo "== $type tests"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 600) || status=1
done
exit $status
