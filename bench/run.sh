#!/usr/bin/env bash
# The speed figures side by side in one run: the benchmark executables (our
# figure and an anchor's in one process, with their ratio), then the whole
# program: the log scan against grep -c (on the idle processors, and pinned
# to one processor with logs of 100 MB and 1 GB, with the peak memory of the
# 1 GB scan), start-up, idle processor time in a window under Xvfb, a
# recording of 1 MB and one of 20 MB played back in a window with sound on
# against the headless playback (whole process), and the peak memory of a
# replay. Every figure is given with the
# machine's load (/proc/loadavg) before and after it. All data is generated.
#
#   bench/run.sh [BUILD_DIR]      (default: build, a Release build)
#
# The capture logs and the transcript of the pinned scan and of the playback
# come from gen_transcript.py (GEN_TRANSCRIPT, default
# /work/shared/bench/gen_transcript.py); KZ_BENCH_BIG_MB sets the size of
# the large log (default 1000). Without the generator those figures are
# left out.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
kzview=$build/kzview
generator=${GEN_TRANSCRIPT:-/work/shared/bench/gen_transcript.py}
big_mb=${KZ_BENCH_BIG_MB:-1000}
work=$(mktemp -d)
xvfb_pid=""
window_pid=""
cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null && wait "$window_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The load averages of the last 1, 5 and 15 minutes.
load() { cut -d' ' -f1-3 /proc/loadavg; }
# Each figure is measured between begin_figure and verdict (or end_figure).
figure_load=""
begin_figure() { figure_load=$(load); }
end_figure() { echo "  (load before: $figure_load; after: $(load))"; }

summary=()
# verdict LABEL VALUE OP TARGET UNIT: one line of the summary, with the load
# before and after the figure.
verdict() {
  local label=$1 value=$2 op=$3 target=$4 unit=$5 met
  met=$(awk -v v="$value" -v t="$target" -v op="$op" \
    'BEGIN { ok = op == ">=" ? v >= t : op == "<" ? v < t : v <= t; print ok ? "met" : "NOT met" }')
  summary+=("$(printf '%-36s %10s %-4s target %s %s %s: %-7s load %s -> %s' "$label" "$value" "$unit" "$op" \
    "$target" "$unit" "$met" "$figure_load" "$(load)")")
}

echo "Machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "Load at the start: $(load)"
echo

# The game's real traffic for the terminal, beside the benchmark's own.
terminal_args=()
if [ -f "$generator" ]; then
  python3 "$generator" transcript --mb 20 -o "$work/traffic.txt" >/dev/null
  terminal_args=(--traffic "$work/traffic.txt")
fi

for bench in terminal_bench path_finder_bench logscan_bench; do
  echo "== bench_$bench"
  begin_figure
  extra=()
  [ "$bench" = terminal_bench ] && extra=("${terminal_args[@]}")
  "$build/bench/bench_$bench" "${extra[@]}" --benchmark_color=false --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true 2>&1 | tee "$work/$bench.out" |
    grep -E '^(RESULT|RATIO)'
  end_figure
  ratio() { awk -v name="$1" '$1 == "RATIO" && $2 == name { print $3 }' "$work/$bench.out"; }
  case $bench in
    terminal_bench)
      verdict "terminal / libvterm (throughput)" "$(ratio terminal_vs_libvterm)" ">=" 1.0 x
      if [ ${#terminal_args[@]} -gt 0 ]; then
        verdict "terminal / libvterm, real traffic" "$(ratio terminal_vs_libvterm_real_traffic)" ">=" 1.0 x
      fi
      ;;
    path_finder_bench) verdict "path finder / plain array (time)" "$(ratio path_finder_vs_plain_array)" "<=" 1.1 x ;;
  esac
  echo
done

# The game's settings, so that start-up does not open the configuration menu;
# SIZE sectors (1000 unless given). Sound is on.
game_dir() {
  mkdir -p "$1"
  printf ' 1  1 LPT1\r\n 2  0 Class 0 Class 9\r\n 3  2400  %s \r\n*             *             *\r\n5.5           4.5           1.2            92\r\n' \
    "${2:-1000}" >"$1/BENCH.cfg"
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
speed_ratio() { awk -v s="$1" -v g="$2" 'BEGIN { printf "%.2f", g / s }'; }

echo "== whole program"
# The log scan of a 100 MB capture log against grep counting its sector lines,
# each on as many processors as it likes.
game_dir "$work/scan"
"$build/bench/bench_logscan_bench" --write-data "$work/scan/BENCH.LOG"
cd "$work/scan"
begin_figure
scan=$(best_of 3 "$kzview" --settings kzview.conf --batch scanlog BENCH)
grep_time=$(best_of 3 grep -c '^Sector  :' BENCH.LOG)
scan_ratio=$(speed_ratio "$scan" "$grep_time")
echo "scanlog of $(($(stat -c %s BENCH.LOG) >> 20)) MB: ${scan} s; grep -c: ${grep_time} s; speed ratio ${scan_ratio} x grep"
end_figure
verdict "scanlog / grep -c (speed)" "$scan_ratio" ">=" 1.0 x
rm -f BENCH.LOG

# The same pinned to one processor (taskset -c 0 on both), on the generator's
# capture logs of 100 MB and of the large size; the peak memory of the large
# scan, whose mapped log counts only as far as it is held.
if [ -f "$generator" ] && command -v taskset >/dev/null; then
  for mb in 100 "$big_mb"; do
    dir="$work/pinned$mb"
    game_dir "$dir" 5000
    python3 "$generator" capture --mb "$mb" -o "$dir/BENCH.LOG" >/dev/null 2>&1
    cd "$dir"
    begin_figure
    scan=$(best_of 3 taskset -c 0 "$kzview" --settings kzview.conf --batch scanlog BENCH)
    grep_time=$(best_of 3 taskset -c 0 grep -c '^Sector  :' BENCH.LOG)
    scan_ratio=$(speed_ratio "$scan" "$grep_time")
    echo "scanlog of $mb MB on one processor: ${scan} s; grep -c on one processor: ${grep_time} s; speed ratio ${scan_ratio} x grep"
    end_figure
    verdict "scanlog / grep -c, 1 CPU, $mb MB" "$scan_ratio" ">=" 1.0 x
    if [ "$mb" = "$big_mb" ]; then
      begin_figure
      /usr/bin/time -f '%M' -o "$work/scan.mem" "$kzview" --settings kzview.conf --batch scanlog BENCH >/dev/null 2>&1
      scan_peak=$(awk '{ printf "%.1f", $1 / 1024 }' "$work/scan.mem")
      echo "peak memory of the scan of $mb MB: ${scan_peak} MB"
      end_figure
      verdict "peak memory, scanlog of $mb MB" "$scan_peak" "<" 100 MB
    fi
    cd "$work"
    rm -rf "$dir"
  done
else
  echo "(no $generator or no taskset: the pinned scan is left out)"
fi

# Start-up: a headless run that starts, draws its first screen and leaves.
game_dir "$work/start"
cd "$work/start"
begin_figure
start=$(best_of 3 "$kzview" --headless --no-sound --settings kzview.conf --keys "" BENCH)
echo "start-up to exit, headless: $(awk -v s="$start" 'BEGIN { printf "%.0f", s * 1000 }') ms"
end_figure

# The window figures run under one Xvfb.
display_number=$((90 + RANDOM % 100))
Xvfb ":$display_number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1

# Idle processor time in a window under Xvfb, nothing arriving, for 10 s.
game_dir "$work/idle"
cd "$work/idle"
begin_figure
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
echo "idle in a window under Xvfb: ${idle} % of a core"
end_figure
verdict "idle CPU in a window" "$idle" "<" 0.5 "%"

# Recordings of the game's traffic (its tone-cued lines of ports, planets,
# ships and traders) of 1 MB and of KZ_BENCH_PLAY_BIG_MB (default 20) played
# back with sound on in a window (SDL's dummy audio driver, which plays on
# the device's own time), the whole process, against the same recording
# played back headless. The window's start-up and exit without a recording
# (SDL, the window and the audio device; a key typed at once ends the opening
# animation's waits) are measured alone too, and the playback without them
# given beside the target. The
# recording ends with a line of its own, which both runs wait for ({WAITFOR}),
# so that each plays the whole recording (an {IDLE} after Ctrl-B would pass
# 300 ms into a long playback and end the run there).
if [ -f "$generator" ]; then
  game_dir "$work/play" 5000
  cd "$work/play"
  in_window() { DISPLAY=":$display_number" SDL_AUDIODRIVER=dummy "$kzview" --settings kzview.conf --keys "$1" BENCH; }
  begin_figure
  # Ctrl-X typed at once, as the playbacks type Ctrl-B: the same start-up.
  window_start=$(best_of 3 in_window "{CTRL-X}Y")
  echo "the window's start-up and exit without a recording: ${window_start} s"
  end_figure
  for play_mb in 1 "${KZ_BENCH_PLAY_BIG_MB:-20}"; do
    python3 "$generator" transcript --mb "$play_mb" -o transcript.ans >/dev/null 2>&1
    # The recorder's layout: each received line with CR LF, then LF CR LF.
    python3 -c '
import sys
data = open("transcript.ans", "rb").read()
out = bytearray()
begin = 0
while True:
    end = data.find(b"\n", begin)
    if end < 0:
        break
    if end > begin:
        out += data[begin:end] + b"\r\n"
    out += b"\n\r\n"
    begin = end + 1
out += b"KZVIEW BENCH RECORDING ENDS\r\n\n\r\n"
open("BENCH.rec", "wb").write(out)
'
    runs=3
    [ "$play_mb" = 1 ] || runs=1
    begin_figure
    until_end="{CTRL-B}{WAITFOR KZVIEW BENCH RECORDING ENDS}"
    headless=$(best_of "$runs" "$kzview" --headless --no-sound --settings kzview.conf --keys "$until_end" BENCH)
    windowed=$(best_of "$runs" in_window "$until_end{CTRL-X}Y")
    whole_ratio=$(awk -v w="$windowed" -v h="$headless" 'BEGIN { printf "%.2f", w / h }')
    play_ratio=$(awk -v w="$windowed" -v s="$window_start" -v h="$headless" 'BEGIN { printf "%.2f", (w - s) / h }')
    echo "playback of $(($(stat -c %s BENCH.rec) >> 10)) KB: headless ${headless} s; in a window with sound on ${windowed} s," \
      "whole process ${whole_ratio} x the headless run; without the window's start-up and exit ${play_ratio} x"
    end_figure
    verdict "playback ${play_mb} MB, sound / headless" "$whole_ratio" "<=" 2.0 x
  done
  cd "$work"
fi
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""

# Peak memory of a headless replay of a 20 MB recording.
game_dir "$work/replay"
cd "$work/replay"
"$build/bench/bench_terminal_bench" --write-data "$work/replay/BENCH.rec"
begin_figure
/usr/bin/time -f '%M %e' -o "$work/replay.time" \
  "$kzview" --headless --no-sound --settings kzview.conf --keys "{CTRL-B}{IDLE}" BENCH >/dev/null 2>&1
read -r peak_kb replay_seconds <"$work/replay.time"
peak=$(awk -v k="$peak_kb" 'BEGIN { printf "%.1f", k / 1024 }')
echo "replay of $(($(stat -c %s BENCH.rec) >> 20)) MB: peak ${peak} MB, ${replay_seconds} s"
end_figure
verdict "peak memory of a replay" "$peak" "<" 30 MB

echo
echo "== targets (load: 1, 5 and 15 minutes)"
printf '%s\n' "${summary[@]}"
