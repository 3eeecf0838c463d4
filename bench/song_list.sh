# Sourced by the benchmarks: `list_songs [FILE|FOLDER...]` sets the array `songs` to the
# files given, each folder standing for its .spc files in name order; without arguments, to
# the music of the shared test data ($LUMIVOX_SHARED_DIR, else ../shared beside the
# repository).
list_songs() {
  local path f shared=${LUMIVOX_SHARED_DIR:-$(dirname "${BASH_SOURCE[0]}")/../../shared}
  songs=()
  if [ $# -eq 0 ]; then
    # Tag fixtures and damaged files are not music; the idle-loop song is a few notes and
    # then a silent wait, which says nothing about rendering speed.
    for f in "$shared"/spc/*.spc; do
      case $(basename "$f") in spctag-*|*-truncated.spc|*engine-idle*) continue ;; esac
      songs+=("$(realpath "$f")")
    done
    return
  fi
  for path in "$@"; do
    if [ -d "$path" ]; then
      while IFS= read -r f; do songs+=("$f"); done < <(find "$path" -maxdepth 1 -type f -iname '*.spc' | sort)
    else
      songs+=("$path")
    fi
  done
}
