# Sourced by the end-to-end scripts: runs one Lumivox.exe under Wine from a private copy
# of the program folder and watches it through the probe. Needs $source, $dist,
# LUMIVOX_WIN_BUILD and LUMIVOX_PROBE; the caller has an X display.
. "$source/tools/wine-env.sh"
lumivox_prepare_prefix

work=$(mktemp -d "${TMPDIR:-/tmp}/lumivox-e2e.XXXXXX")
HOME=$(lumivox_capture_home /dev/null)
export HOME
pid=""
session_cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
  rm -rf "$work" "$HOME"
}
trap session_cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
probe() { wine "$LUMIVOX_PROBE" "$@" | tr -d '\r'; }

# A copy of the program folder, so the files it writes at exit stay out of the build.
cp -r "$dist" "$work/dist"

start_lumivox() {
  (cd "$work/dist" && exec wine Lumivox.exe "$@") &
  pid=$!
}

# Waits for `probe $1` to succeed for as long as the program is running.
wait_for() {
  until probe "$1" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || fail "Lumivox ended while waiting for: $1"
    sleep 0.5
  done
}

close_and_expect_clean_exit() {
  probe close
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" -eq 0 ] || fail "Lumivox exited with status $status"
}

# One line of `probe report` without its key: report_field title, report_field iconic.
report_field() { probe report | awk -v k="$1" '$1 == k { $1 = ""; sub(/^ /, ""); print; exit }'; }

# Waits up to 30 s, while the program runs, until report_field $1 reads $2.
wait_for_field() {
  local tries=0
  until [ "$(report_field "$1")" = "$2" ]; do
    kill -0 "$pid" 2>/dev/null || fail "Lumivox ended while waiting for $1 to be '$2'"
    tries=$((tries + 1))
    [ "$tries" -lt 150 ] || fail "$1 stayed '$(report_field "$1")', never '$2'"
    sleep 0.2
  done
}
