#!/usr/bin/env bash
# Installs what is missing, builds, and starts Lumivox under Wine: tools/play.sh [FILE.spc]
# Without a file it plays the project's demo song. With LUMIVOX_WAV=OUT.wav the sound goes to
# that file instead of the sound device (for a machine without one).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
"$root/tools/build.sh" win32
build=${LUMIVOX_BUILD_DIR:-$root/build}
export LUMIVOX_WIN_BUILD="$build/win32"
. "$root/tools/wine-env.sh"
lumivox_prepare_prefix
# ALSA's own devices, a user configuration of it, or a PulseAudio/PipeWire server.
sound_device_present() {
  compgen -G '/dev/snd/pcmC*D*p' >/dev/null || [ -f "$HOME/.asoundrc" ] ||
    [ -S "${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/pulse/native" ]
}
if [ -n "${LUMIVOX_WAV:-}" ]; then
  wav=$(realpath -m "$LUMIVOX_WAV")
  HOME=$(lumivox_capture_home "$wav" wav)
  export HOME
  echo "the sound goes to $wav" >&2
elif ! sound_device_present; then
  echo "no sound device found: Lumivox will warn \"Can't open audio device\" and play nothing." >&2
  echo "To write the sound to a WAV file instead: LUMIVOX_WAV=out.wav bash tools/play.sh $*" >&2
fi
exec "$root/tools/start-lumivox.sh" "$build/win32/dist" "$@"
