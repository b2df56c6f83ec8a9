#!/usr/bin/env bash
# Memory of the whole program (Qt front end under Xvfb) with a big directory listed, next to the
# same program on an empty directory (not a test: it prints figures). Resident (VmRSS) is read
# once the list is shown and the figure has settled; peak is VmHWM. Runs alternate big/empty and
# the medians are reported.
# Usage: tests/bench/program_memory.sh [build dir] [files] [runs]
set -euo pipefail
build=${1:-build}
files=${2:-100000}
runs=${3:-3}
[ -x "$build/bin/Tarvik" ] || { echo "no $build/bin/Tarvik" >&2; exit 1; }
work=$(mktemp -d /tmp/tarvik-memory.XXXXXX)
pid_file="$work/pid"
trap 'rm -rf "$work"' EXIT
# A copy of the program keeps its settings file (beside the program) apart from the build's.
mkdir -p "$work/bin"
cp "$build/bin/Tarvik" "$build/bin/libOstrum.so" "$work/bin/"
program="$work/bin/Tarvik"

echo "Making $files files and $((files / 100)) directories..."
mkdir -p "$work/big" "$work/empty"
python3 - "$work/big" "$files" <<'PY'
import os, sys
root, count = sys.argv[1], int(sys.argv[2])
exts = ["txt", "cpp", "h", "jpeg", "", "tar.gz", "md", "o"]
for i in range(count):
    # names of mixed length and case, in an order unlike any sort order (as bench_read_dir)
    h = (i * 2654435761) % (1 << 32)
    n, digits = h % 100000, ""
    while True:
        digits = "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36] + digits
        n //= 36
        if n == 0:
            break
    name = "File_%s_%d" % (digits, i)
    if exts[h % 8]:
        name += "." + exts[h % 8]
    open(os.path.join(root, name), "w").close()
for i in range(count // 100):
    os.mkdir(os.path.join(root, "Dir_%d" % i))
PY

# A first start greets the new user and reports the archivers: answer those boxes once, so the
# measured starts go straight to the list.
echo "First start..."
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    "$0" "$1" >/dev/null 2>&1 &
    p=$!
    for i in $(seq 40); do
        sleep 0.5
        xdotool key Return >/dev/null 2>&1 || true
        grep -qs "^Version=" "$2"/*.Ini && grep -qs "NotDLLVersionCheck" "$2"/*.Ini && break
    done
    kill $p' "$program" "$work/empty" "$work/bin"

status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status" 2>/dev/null || true; }

# One start on a directory: prints "<VmRSS kB> <VmHWM kB>".
measure() {
    local dir=$1 pid="" rss last=-1 steady=0 tries=0 hwm
    rm -f "$pid_file"
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        sh -c 'echo $$ > "$0"; exec "$1" "$2"' "$pid_file" "$program" "$dir" >/dev/null 2>&1 &
    local runner=$!
    while [ -z "$pid" ] && [ $tries -lt 200 ]; do
        [ -s "$pid_file" ] && pid=$(cat "$pid_file")
        tries=$((tries + 1)); sleep 0.1
    done
    [ -n "$pid" ] || { echo "program did not start" >&2; exit 1; }
    # Settled: the same resident figure (within 64 kB) for 3 s, at least 3 s after the start.
    tries=0
    while [ $steady -lt 15 ] && [ $tries -lt 600 ]; do
        sleep 0.2
        rss=$(status_kb "$pid" VmRSS)
        [ -n "$rss" ] || { echo "program ended" >&2; exit 1; }
        if [ $last -ge 0 ] && [ $((rss - last)) -le 64 ] && [ $((last - rss)) -le 64 ]; then
            steady=$((steady + 1))
        else
            steady=0; last=$rss
        fi
        tries=$((tries + 1))
    done
    hwm=$(status_kb "$pid" VmHWM)
    echo "$rss $hwm"
    kill "$pid" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

: >"$work/big.txt"; : >"$work/empty.txt"
for run in $(seq "$runs"); do
    read -r rss hwm < <(measure "$work/big")
    echo "run $run, $files files: $(mb "$rss") MB resident, $(mb "$hwm") MB peak"
    echo "$rss $hwm" >>"$work/big.txt"
    read -r rss hwm < <(measure "$work/empty")
    echo "run $run, empty:       $(mb "$rss") MB resident, $(mb "$hwm") MB peak"
    echo "$rss $hwm" >>"$work/empty.txt"
done

big_rss=$(cut -d' ' -f1 "$work/big.txt" | median); big_hwm=$(cut -d' ' -f2 "$work/big.txt" | median)
empty_rss=$(cut -d' ' -f1 "$work/empty.txt" | median); empty_hwm=$(cut -d' ' -f2 "$work/empty.txt" | median)
entries=$((files + files / 100))
echo
echo "medians of $runs runs"
echo "$files files + $((files / 100)) directories: $(mb "$big_rss") MB resident, $(mb "$big_hwm") MB peak"
echo "empty directory:               $(mb "$empty_rss") MB resident, $(mb "$empty_hwm") MB peak"
echo "the list: $(mb $((big_rss - empty_rss))) MB resident" \
     "($(awk -v d=$((big_rss - empty_rss)) -v n=$entries 'BEGIN { printf "%.0f", d * 1024 / n }') bytes per entry)"
