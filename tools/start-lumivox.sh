#!/usr/bin/env bash
# Starts Lumivox.exe from a program folder under Wine (prefix and environment from
# wine-env.sh, already sourced) with the given SPC file, or with the demo song the build
# puts beside the program when none is given; on a virtual X display when there is none.
# Usage: tools/start-lumivox.sh DIST [FILE.spc]
set -euo pipefail
dist=$1
shift
if [ $# -gt 0 ]; then
  file=$(realpath "$1")
else
  file="$dist/lumivox-demo.spc"
  [ -f "$file" ] || { echo "no demo song in $dist: build the win32 tree first" >&2; exit 1; }
fi
arg=$(winepath -w "$file" 2>/dev/null)
cd "$dist"
if [ -z "${DISPLAY:-}" ]; then
  echo "no X display: running on a virtual one (xvfb)" >&2
  exec xvfb-run -a -s "-screen 0 1024x768x24" wine Lumivox.exe "$arg"
fi
exec wine Lumivox.exe "$arg"
