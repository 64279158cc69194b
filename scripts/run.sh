#!/usr/bin/env bash
# Installs what is missing, builds, and starts KZVIEW with the given options
# and game name (default: TRADE). Unless --dial names a board, the practice
# universe is started in the background, speaking as today's game servers do
# (KZ_PRACTICE_FLAVOUR=standard or major for the older ones), and KZVIEW
# dials it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build" Release >/dev/null
[ $# -gt 0 ] || set -- TRADE
mkdir -p "$root/games"
cd "$root/games"
case " $* " in
  *" --dial "*) exec "$root/build/kzview" "$@" ;;
esac
# The practice game is kept in games/practice.state between runs.
"$root/build/kzpractice" --port 2002 --flavour "${KZ_PRACTICE_FLAVOUR:-today}" \
  --state "$root/games/practice.state" >/dev/null 2>&1 &
practice=$!
trap 'kill $practice 2>/dev/null || true' EXIT
# Give the server a moment to listen before the modem dials it.
for _ in 1 2 3 4 5 6 7 8 9 10; do
  (exec 3<>/dev/tcp/127.0.0.1/2002) 2>/dev/null && break
  sleep 0.2
done
"$root/build/kzview" --dial 127.0.0.1:2002 "$@"
