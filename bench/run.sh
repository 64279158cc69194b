#!/usr/bin/env bash
# The speed figures side by side in one run: the benchmark executables (our
# figure and an anchor's in one process, with their ratio), then the whole
# program: the log scan against grep -c, start-up, idle processor time in a
# window under Xvfb, and the peak memory of a replay. All data is generated.
#
#   bench/run.sh [BUILD_DIR]      (default: build, a Release build)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
kzview=$build/kzview
work=$(mktemp -d)
xvfb_pid=""
window_pid=""
cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null && wait "$window_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

summary=()
# verdict LABEL VALUE OP TARGET UNIT: one line of the summary.
verdict() {
  local label=$1 value=$2 op=$3 target=$4 unit=$5 met
  met=$(awk -v v="$value" -v t="$target" -v op="$op" \
    'BEGIN { ok = op == ">=" ? v >= t : op == "<" ? v < t : v <= t; print ok ? "met" : "NOT met" }')
  summary+=("$(printf '%-34s %10s %-8s target %s %s: %s' "$label" "$value" "$unit" "$op" "$target" "$met")")
}

echo "Machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo

for bench in terminal_bench path_finder_bench logscan_bench; do
  echo "== bench_$bench"
  "$build/bench/bench_$bench" --benchmark_color=false --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true 2>&1 | tee "$work/$bench.out" |
    grep -E '^(RESULT|RATIO)'
  echo
done
ratio() { awk -v name="$2" '$1 == "RATIO" && $2 == name { print $3 }' "$work/$1.out"; }
verdict "terminal / libvterm (throughput)" "$(ratio terminal_bench terminal_vs_libvterm)" ">=" 1.0 x
verdict "path finder / plain array (time)" "$(ratio path_finder_bench path_finder_vs_plain_array)" "<=" 1.1 x

# The game's settings, so that start-up does not open the configuration menu.
game_dir() {
  mkdir -p "$1"
  printf ' 1  1 LPT1\r\n 2  0 Class 0 Class 9\r\n 3  2400  1000 \r\n*             *             *\r\n5.5           4.5           1.2            92\r\n' \
    >"$1/BENCH.cfg"
  : >"$1/kzview.conf"
}

now() { echo "$EPOCHREALTIME"; }
# best_of N COMMAND...: the shortest wall time of N runs, in seconds.
best_of() {
  local n=$1 best="" start end t
  shift
  for _ in $(seq "$n"); do
    start=$(now)
    # Not to /dev/null: grep stops at the first match when it sees that.
    "$@" >"$work/best_of.out" 2>&1
    end=$(now)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}

echo "== whole program"
# The log scan of a 100 MB capture log against grep counting its sector lines.
game_dir "$work/scan"
"$build/bench/bench_logscan_bench" --write-data "$work/scan/BENCH.LOG"
cd "$work/scan"
scan=$(best_of 3 "$kzview" --settings kzview.conf --batch scanlog BENCH)
grep_time=$(best_of 3 grep -c '^Sector  :' BENCH.LOG)
scan_ratio=$(awk -v s="$scan" -v g="$grep_time" 'BEGIN { printf "%.2f", g / s }')
echo "scanlog of $(($(stat -c %s BENCH.LOG) >> 20)) MB: ${scan} s; grep -c: ${grep_time} s; speed ratio ${scan_ratio} x grep"
verdict "scanlog / grep -c (speed)" "$scan_ratio" ">=" 1.0 x

# Start-up: a headless run that starts, draws its first screen and leaves.
game_dir "$work/start"
cd "$work/start"
start=$(best_of 3 "$kzview" --headless --no-sound --settings kzview.conf --keys "" BENCH)
echo "start-up to exit, headless: $(awk -v s="$start" 'BEGIN { printf "%.0f", s * 1000 }') ms"

# Idle processor time in a window under Xvfb, nothing arriving, for 10 s.
game_dir "$work/idle"
cd "$work/idle"
display_number=$((90 + RANDOM % 100))
Xvfb ":$display_number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
DISPLAY=":$display_number" SDL_AUDIODRIVER=dummy "$kzview" --no-sound --settings kzview.conf --keys "{WAIT 900}" BENCH \
  >/dev/null 2>&1 &
window_pid=$!
sleep 3
# Processor time of all the program's threads, in nanoseconds.
cpu_ns() { cat /proc/"$window_pid"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { print sum }'; }
before=$(cpu_ns)
sleep 10
after=$(cpu_ns)
idle=$(awk -v a="$before" -v b="$after" 'BEGIN { printf "%.2f", 100 * (b - a) / 1e9 / 10 }')
kill "$window_pid"
wait "$window_pid" 2>/dev/null || true
window_pid=""
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
echo "idle in a window under Xvfb: ${idle} % of a core"
verdict "idle CPU in a window" "$idle" "<" 0.5 "%"

# Peak memory of a headless replay of a 20 MB recording.
game_dir "$work/replay"
cd "$work/replay"
"$build/bench/bench_terminal_bench" --write-data "$work/replay/BENCH.rec"
/usr/bin/time -f '%M %e' -o "$work/replay.time" \
  "$kzview" --headless --no-sound --settings kzview.conf --keys "{CTRL-B}{IDLE}" BENCH >/dev/null 2>&1
read -r peak_kb replay_seconds <"$work/replay.time"
peak=$(awk -v k="$peak_kb" 'BEGIN { printf "%.1f", k / 1024 }')
echo "replay of $(($(stat -c %s BENCH.rec) >> 20)) MB: peak ${peak} MB, ${replay_seconds} s"
verdict "peak memory of a replay" "$peak" "<" 30 MB

echo
echo "== targets"
printf '%s\n' "${summary[@]}"
