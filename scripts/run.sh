#!/usr/bin/env bash
# Installs what is missing, builds, and starts KZVIEW with the given options
# and game name (default: TRADE).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" Release >/dev/null
[ $# -gt 0 ] || set -- TRADE
mkdir -p "$root/games"
cd "$root/games"
exec "$root/build/kzview" "$@"
