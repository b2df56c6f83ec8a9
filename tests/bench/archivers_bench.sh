#!/usr/bin/env bash
# Benchmark of our archiver libraries against bsdtar on the same files (not a test: it prints
# figures). Usage: tests/bench/archivers_bench.sh [build dir] [tree size in MiB] [LZH MiB]
#   1. listing a ZIP of 100,000 members: OpenArchive/FindFirst/FindNext vs bsdtar -tvf
#   2. extracting a mixed tree from ZIP and from TAR.XZ vs bsdtar -xf
#   3. creating LZH (-lh5-) from part of that tree: time and size vs an lha-compatible program
#      that creates archives (jlha, or the command in LHA_PEER, e.g. "lha a"); lhasa only reads.
# Each figure is the median of RUNS (default 5) runs, ours and the peer's taking turns.
set -euo pipefail
build=${1:-build}
mib=${2:-256}
lzhmib=${3:-64}
runs=${RUNS:-5}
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
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {printf "%.3f", (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# alternate <name> <our setup> <peer setup> <our command> <peer command>: runs ours and the
# peer's in turn, each after its setup, and prints both medians and their ratio.
alternate() {
    local name=$1 setupOurs=$2 setupPeer=$3 oursCmd=$4 peerCmd=$5 i o=() p=()
    for ((i = 0; i < runs; i++)); do
        eval "$setupOurs"
        o+=("$(seconds bash -c "$oursCmd")")
        eval "$setupPeer"
        p+=("$(seconds bash -c "$peerCmd")")
    done
    local mo mp
    mo=$(median "${o[@]}")
    mp=$(median "${p[@]}")
    echo "$name: ours ${mo}s, peer ${mp}s, ratio $(ratio "$mo" "$mp") (medians of $runs alternated runs)"
}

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
alternate "list 100,000-member ZIP (peer: bsdtar -tvf)" ":" ":" \
    "'$bench' list '$bin/libunzip32.so' UnZip '$work/many.zip'" "bsdtar -tvf '$work/many.zip'"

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
    if [ "$kind" = zip ]; then
        oursCmd="'$bench' command '$bin/libunzip32.so' UnZip '-x --j -s -V -i $work/tree.zip $work/out1/'"
    else
        oursCmd="'$bench' command '$bin/libtar32.so' Tar '-x -v --use-directory=1 -f $work/tree.tar.xz $work/out1'"
    fi
    alternate "extract ${mib} MiB tree from ${kind} (peer: bsdtar -xf)" \
        "rm -rf '$work/out1'; mkdir -p '$work/out1'" "rm -rf '$work/out2'; mkdir -p '$work/out2'" \
        "$oursCmd" "bsdtar -xf '$work/tree.$kind' -C '$work/out2'"
    diff -r "$work/out1" "$work/out2" >/dev/null || echo "  (extracted trees differ!)"
done

echo "LZH creation from ${lzhmib} MiB of that tree..."
mkdir -p "$work/lzhsrc"
(cd "$work/tree" && for f in $(find . -type f | sort); do
    [ "$(du -sm "$work/lzhsrc" | cut -f1)" -ge "$lzhmib" ] && break
    mkdir -p "$work/lzhsrc/$(dirname "$f")" && cp "$f" "$work/lzhsrc/$f"
done)
peer=${LHA_PEER:-}
if [ -z "$peer" ] && command -v jlha >/dev/null; then peer="jlha a"; fi
ourLzh="'$bench' command '$bin/libunlha32.so' Unlha 'a -o5 -r2 -x1 -l1 -jp1 $work/ours.lzh $work/lzhsrc/ *'"
if [ -z "$peer" ]; then
    echo "no lha-compatible program that creates archives is installed (lhasa only reads):" \
         "our -lh5- alone"
    rm -f "$work/ours.lzh"
    echo "  ours $(seconds bash -c "$ourLzh")s"
else
    list=$(cd "$work/lzhsrc" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
    alternate "create LZH -lh5- (peer: $peer)" "rm -f '$work/ours.lzh'" "rm -f '$work/peer.lzh'" \
        "$ourLzh" "cd '$work/lzhsrc' && $peer '$work/peer.lzh' $list"
    so=$(stat -c %s "$work/ours.lzh")
    sp=$(stat -c %s "$work/peer.lzh")
    echo "LZH size: ours $so bytes, peer $sp bytes, ratio $(ratio "$so" "$sp")"
fi
