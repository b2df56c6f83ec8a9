#!/usr/bin/env bash
# Benchmark of our archiver libraries against bsdtar on the same files (not a test: it prints
# figures). Usage: tests/bench/archivers_bench.sh [build dir] [tree size in MiB]
#   1. listing a ZIP of 100,000 members: OpenArchive/FindFirst/FindNext vs bsdtar -tvf
#   2. extracting a mixed tree from ZIP and from TAR.XZ vs bsdtar -xf
set -euo pipefail
build=${1:-build}
mib=${2:-256}
bench="$build/bench/archivers_bench"
bin="$build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() {  # runs a command, prints its wall time in seconds
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }

echo "Making a ZIP of 100,000 members..."
mkdir -p "$work/many"
python3 - "$work/many" <<'PY'
import os, sys
root = sys.argv[1]
for d in range(100):
    sub = os.path.join(root, "dir%03d" % d)
    os.mkdir(sub)
    for f in range(1000):
        with open(os.path.join(sub, "file%04d.txt" % f), "w") as out:
            out.write("member %d %d\n" % (d, f))
PY
(cd "$work/many" && bsdtar -cf "$work/many.zip" --format zip .)
ours=$(seconds "$bench" list "$bin/libunzip32.so" UnZip "$work/many.zip")
peer=$(seconds bsdtar -tvf "$work/many.zip")
echo "list 100,000-member ZIP: ours ${ours}s, bsdtar -tvf ${peer}s, ratio $(ratio "$ours" "$peer")"

echo "Making a ${mib} MiB mixed tree..."
mkdir -p "$work/tree"
python3 - "$work/tree" "$mib" <<'PY'
import os, random, sys
root, mib = sys.argv[1], int(sys.argv[2])
random.seed(7)
total, n = 0, 0
words = [("word%d " % i).encode() for i in range(5000)]
while total < mib * 1024 * 1024:
    d = os.path.join(root, "d%02d" % (n % 40))
    os.makedirs(d, exist_ok=True)
    kind = n % 4
    size = random.choice([2000, 30000, 300000, 3000000])
    if kind == 0:
        data = os.urandom(size)                      # incompressible
    else:
        data = b"".join(random.choice(words) for _ in range(size // 8))[:size]
    with open(os.path.join(d, "f%05d.bin" % n), "wb") as out:
        out.write(data)
    total += len(data)
    n += 1
PY
(cd "$work/tree" && bsdtar -cf "$work/tree.zip" --format zip . && bsdtar -cJf "$work/tree.tar.xz" .)
for kind in zip tar.xz; do
    rm -rf "$work/out1" "$work/out2"
    mkdir -p "$work/out1" "$work/out2"
    if [ "$kind" = zip ]; then
        ours=$(seconds "$bench" command "$bin/libunzip32.so" UnZip "-x --j -s -V -i $work/tree.zip $work/out1/")
    else
        ours=$(seconds "$bench" command "$bin/libtar32.so" Tar "-x -v --use-directory=1 -f $work/tree.tar.xz $work/out1")
    fi
    peer=$(seconds bsdtar -xf "$work/tree.$kind" -C "$work/out2")
    diff -r "$work/out1" "$work/out2" >/dev/null || echo "  (extracted trees differ!)"
    echo "extract ${mib} MiB tree from ${kind}: ours ${ours}s, bsdtar -xf ${peer}s, ratio $(ratio "$ours" "$peer")"
done
