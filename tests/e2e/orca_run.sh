# shellcheck shell=bash
# What every run with the real screen reader needs, sourced by the scripts
# that start one (orca_test.sh, and the web site's orca_site_test.sh): Orca
# will not start while another Orca of the same user runs, so each run lives
# in a PID namespace of its own (unshare), and has its own HOME for Orca's,
# ALSA's and speech-dispatcher's settings. It starts nothing itself.

# orca_namespace ARGUMENTS...: runs the calling script again, with these
# arguments, in a PID namespace of its own unless it already is in one; when
# the script ends there, the namespace ends and with it every process the
# run started.
orca_namespace() {
  if [ "${LETTERSUM_ORCA_NAMESPACE:-}" != 1 ]; then
    local userns=()
    if [ "$(id -u)" != 0 ]; then
      userns=(--user --map-root-user)
    fi
    export LETTERSUM_ORCA_NAMESPACE=1
    exec unshare "${userns[@]}" --pid --fork --mount-proc --kill-child -- "$0" "$@"
  fi
}

# orca_home PREFIX: a fresh HOME (in $home, removed when the script exits)
# with its XDG folders, no speech-dispatcher of the caller's, and, as there
# is no sound card, ALSA writing what is played to $home/speech.raw and
# otherwise to its null device.
orca_home() {
  home=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  trap 'rm -rf "$home"' EXIT
  export HOME="$home"
  export XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
  export XDG_CACHE_HOME="$home/.cache"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
  unset SPEECHD_ADDRESS SPEECHD_SOCKET
  cat >"$home/.asoundrc" <<ASOUND
pcm.!default { type file slave.pcm "null" file "$home/speech.raw" format "raw" }
ASOUND
}
