# Shared by the library benchmarks: the release tree, its timing helper and the song to
# measure.
. "$(dirname "${BASH_SOURCE[0]}")/release_build.sh"
song=${1:-$root/../shared/spc/elix-smash-it-no-tag.spc}
timing="$release/apu/tools/snesapu-timing/snesapu-timing"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
