# Sourced: sets up the build tree's own Wine prefix (never ~/.wine), creating it on first use.
# Expects $LUMIVOX_WIN_BUILD (the win32 build folder).
: "${LUMIVOX_WIN_BUILD:?}"
export WINEPREFIX="$LUMIVOX_WIN_BUILD/wineprefix"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
lumivox_prepare_prefix() {
  mkdir -p "$LUMIVOX_WIN_BUILD"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.lumivox-ready" ]; then
      echo "creating Wine prefix in $WINEPREFIX" >&2
      wineboot -i >/dev/null 2>&1 || true
      # 12-pixel "MS Gothic" must be fixed pitch, 6 pixels a character.
      wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS Gothic' /t REG_SZ /d 'IPAGothic' /f >/dev/null 2>&1
      wineserver -w
      touch "$WINEPREFIX/.lumivox-ready"
    fi
  ) 9>"$LUMIVOX_WIN_BUILD/.wineprefix.lock"
}
# A HOME whose ALSA default device writes everything played to $1 (default /dev/null), as
# raw samples or, with $2 = wav, as a WAV file.
lumivox_capture_home() {
  local file=${1:-/dev/null} format=${2:-raw} home
  home=$(mktemp -d "${TMPDIR:-/tmp}/lumivox-home.XXXXXX")
  cat >"$home/.asoundrc" <<ASOUND
pcm.!default {
  type file
  slave.pcm "null"
  file "$file"
  format "$format"
}
ASOUND
  echo "$home"
}
