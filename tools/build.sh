#!/usr/bin/env bash
# Configures and builds the trees: native (tests and tools, with sanitizers), release (the
# library and its tools, optimised, no sanitizers: what a user runs and what the benchmarks
# measure) and the Windows trees.
# Usage: tools/build.sh [native|release|win32|win64]...   (default: all four)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMIVOX_BUILD_DIR:-$root/build}
jobs=${LUMIVOX_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(native release win32 win64)
for t in "${targets[@]}"; do
  type=RelWithDebInfo
  case "$t" in
    native)  args=(-DLUMIVOX_SANITIZE=ON) ;;
    # Without tests only the library, the player's tag rules and the tools are built.
    release) args=(-DBUILD_TESTING=OFF); type=Release ;;
    win32)   args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake") ;;
    win64)   args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DBUILD_TESTING=OFF) ;;
    *) echo "unknown build: $t" >&2; exit 2 ;;
  esac
  # Test data is read in place: ../shared beside the repository unless LUMIVOX_SHARED_DIR says otherwise.
  [ -z "${LUMIVOX_SHARED_DIR:-}" ] || args+=(-DLUMIVOX_SHARED_DIR="$LUMIVOX_SHARED_DIR")
  cmake -S "$root" -B "$build/$t" -DCMAKE_BUILD_TYPE="$type" "${args[@]}" >/dev/null
  cmake --build "$build/$t" -j "$jobs"
done
