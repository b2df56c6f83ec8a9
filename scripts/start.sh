#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tarvik with any arguments given.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Tarvik needs a graphical display: no DISPLAY or WAYLAND_DISPLAY is set (start it from a desktop session, or under xvfb-run)." >&2
  exit 1
fi
exec "$here/build/bin/Tarvik" "$@"
