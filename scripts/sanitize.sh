#!/usr/bin/env bash
# Builds the archiver libraries, their tests and the fuzzing corpus replay with AddressSanitizer
# and UndefinedBehaviorSanitizer into build-asan/ and runs them. Part of scripts/test.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZE_BUILD:-$here/build-asan}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_SANITIZE=ON \
  "${launcher[@]}" >/dev/null
replays=(archive_listing archive_extraction lzh_rewrite stored_checksums lzh_roundtrip
         viewer_text list_files placeholders terminal_input clipboard_formats)
targets=(archivers archivers_tests tarvik_lzh_tests)
for r in "${replays[@]}"; do targets+=("fuzz_${r}_replay"); done
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target "${targets[@]}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
cd "$build"
"$build/bin/archivers_tests" --gtest_brief=1
"$build/bin/tarvik_lzh_tests" --gtest_brief=1
for r in "${replays[@]}"; do
  echo "replay $r"
  "$build/fuzz/fuzz_${r}_replay" "$here/tests/fuzz/corpus/$r" 2>/dev/null
done
