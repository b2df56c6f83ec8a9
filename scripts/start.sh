#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tarvik with any arguments given: the window, or
# with --tty (or without a display) the terminal front end in this terminal.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
tty=no
if [ "${1:-}" = "--tty" ]; then
  tty=yes
  shift
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  if [ -t 0 ] && [ -t 1 ]; then
    tty=yes
  else
    echo "Tarvik needs a graphical display or a terminal: no DISPLAY or WAYLAND_DISPLAY is set and this is no terminal." >&2
    exit 1
  fi
fi
if [ "$tty" = yes ]; then
  exec "$here/build/bin/tarvik-tty" "$@"
fi
exec "$here/build/bin/Tarvik" "$@"
