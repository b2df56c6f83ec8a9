#!/usr/bin/env bash
# Fuzzes one harness for a while:  tests/fuzz/run.sh TARGET MINUTES [libFuzzer options...]
# Builds the libFuzzer programs (clang, AddressSanitizer + UndefinedBehaviorSanitizer) in
# build-fuzz/, runs fuzz_TARGET on its corpus and prints libFuzzer's final statistics. New inputs
# collect in build-fuzz/corpus/TARGET and crashes in build-fuzz/findings/TARGET; with MERGE=1 the
# inputs that add coverage are copied, minimised, into tests/fuzz/corpus/TARGET.
# Targets: archive_listing archive_extraction lzh_rewrite stored_checksums lzh_roundtrip
#          viewer_text list_files placeholders terminal_input clipboard_formats
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
target=$1
minutes=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}

# clang and its libFuzzer and sanitizer runtimes, beside what the build needs anyway.
"$root/scripts/install-deps.sh" clang libclang-rt-14-dev

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTARVIK_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-4}" --target "fuzz_$target" >/dev/null

work=$build/corpus/$target
findings=$build/findings/$target
mkdir -p "$work" "$findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$findings"
"$build/fuzz/fuzz_$target" -max_total_time=$((minutes * 60)) -timeout=30 -rss_limit_mb=2048 \
  -malloc_limit_mb=512 -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
  "$@" "$work" "$here/corpus/$target"
if [ "${MERGE:-0}" = 1 ]; then
  "$build/fuzz/fuzz_$target" -merge=1 -timeout=30 -max_len=65536 "$here/corpus/$target" "$work"
fi
