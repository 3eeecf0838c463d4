# Sourced by the benchmarks: builds the release tree (optimised, no sanitizers) through
# tools/build.sh and sets `release` to it.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
release=${LUMIVOX_BUILD_DIR:-$root/build}/release
"$root/tools/build.sh" release >/dev/null
