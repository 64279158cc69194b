#!/usr/bin/env bash
# Configures and builds one configuration: scripts/build.sh DIR TYPE [cmake options]
set -euo pipefail
dir=$1 type=$2
shift 2
cmake -S "$(dirname "$0")/.." -B "$dir" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
