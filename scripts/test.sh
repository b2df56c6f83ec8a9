#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
# The archiver libraries' tests and the fuzzing corpus under the address and undefined-behaviour
# sanitizers (build-asan/), then every test of the normal build, whose summary closes the run.
"$here/scripts/sanitize.sh"
cd "$here/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
