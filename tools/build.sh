#!/usr/bin/env bash
# Configures and builds the trees: native (tests and tools, with sanitizers), release (the
# library and its tools, optimised, no sanitizers: what a user runs, what the benchmarks
# measure and what the soak runs), fuzz (the libFuzzer targets, clang) and the Windows trees.
# Usage: tools/build.sh [native|release|fuzz|win32|win64]...   (default: all five)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMIVOX_BUILD_DIR:-$root/build}
jobs=${LUMIVOX_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(native release fuzz win32 win64)
for t in "${targets[@]}"; do
  type=RelWithDebInfo
  only=()
  case "$t" in
    native)  args=(-DLUMIVOX_SANITIZE=ON) ;;
    # Without tests only the library, the player's tag rules and the tools are built.
    release) args=(-DBUILD_TESTING=OFF); type=Release ;;
    fuzz)    args=(-DLUMIVOX_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
             only=(--target lumivox_fuzzers) ;;
    win32)   args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake") ;;
    win64)   args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DBUILD_TESTING=OFF) ;;
    *) echo "unknown build: $t" >&2; exit 2 ;;
  esac
  # Test data is read in place: ../shared beside the repository unless LUMIVOX_SHARED_DIR says otherwise.
  [ -z "${LUMIVOX_SHARED_DIR:-}" ] || args+=(-DLUMIVOX_SHARED_DIR="$LUMIVOX_SHARED_DIR")
  cmake -S "$root" -B "$build/$t" -DCMAKE_BUILD_TYPE="$type" "${args[@]}" >/dev/null
  cmake --build "$build/$t" -j "$jobs" "${only[@]}"
done
