#!/bin/sh
# Times the command-line tool as docs/performance.md reports it:
#   bench/cli/cli-bench.sh BUILD_DIR [N]
# writes N (10000) generated cases to a scratch folder once, then times one
# case's compute as a whole process (50 runs: fastest and median, and the peak
# RSS), `compute` over all N cases and `pdf` over all N cases.
set -eu
build=${1:?usage: cli-bench.sh BUILD_DIR [N]}
count=${2:-10000}
cli=$build/src/cli/teskcalc-cli
cases=${TMPDIR:-/tmp}/tesk-bench-cases-$count
out=${TMPDIR:-/tmp}/tesk-bench-pdf
[ -d "$cases" ] || "$build/bench/cli/make_bench_cases" "$count" "$cases"
one=$cases/case00000.cml

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$cli" "$one" <<'PY'
import statistics, subprocess, sys, time
runs = []
for _ in range(50):
    start = time.perf_counter()
    subprocess.run([sys.argv[1], "compute", sys.argv[2]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    runs.append((time.perf_counter() - start) * 1000)
print(f"one-case compute: fastest {min(runs):.1f} ms, median {statistics.median(runs):.1f} ms")
PY
/usr/bin/time -v "$cli" compute "$one" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): /one-case compute peak RSS (KB): /p'

rate() { # label seconds
  python3 -c "import sys; print(f'{sys.argv[1]}: {int(sys.argv[3])/float(sys.argv[2]):.0f} cases/s')" "$1" "$2" "$count"
}
/usr/bin/time -f "%e %U %S %M" -o /tmp/tesk-bench-time "$cli" compute "$cases"/*.cml >/dev/null 2>&1
read -r wall user sys rss </tmp/tesk-bench-time
echo "batch compute: $wall s wall, $user s user, $sys s system, $rss KB peak"
rate "batch compute" "$wall"
rm -rf "$out" && mkdir -p "$out"
/usr/bin/time -f "%e %U %S %M" -o /tmp/tesk-bench-time "$cli" pdf "$cases"/*.cml --out-dir "$out" >/dev/null 2>&1
read -r wall user sys rss </tmp/tesk-bench-time
echo "batch pdf: $wall s wall, $user s user, $sys s system, $rss KB peak"
rate "batch pdf" "$wall"
rm -rf "$out"
