#!/usr/bin/env bash
# Runs a command as on a desktop whose sound goes through PulseAudio: a private PulseAudio
# server (`pulseaudio -n`: no configuration of its own) plays into a null sink and listens on a
# socket in a private folder, PULSE_SERVER points to it, and ALSA reads the machine's own
# configuration, whose "default" device is the pulse plugin (libasound2-plugins) while a server
# runs (pulseaudio's /etc/alsa/conf.d/99-pulse.conf). The benchmarks' own null device is not
# put in its place (ALSA_CONFIG_PATH names the machine's file, STARTUP_SOUND=system).
#
#   bench/pulse_null_sink.sh COMMAND [ARGUMENT...]
#
# for example
#   bench/pulse_null_sink.sh bench/startup_compare.sh build-bench/bin 21
#   bench/pulse_null_sink.sh build-bench/bin/vantiro_window_bench --benchmark_filter=Click
set -euo pipefail
if (($# == 0)); then
  echo "usage: $0 COMMAND [ARGUMENT...]" >&2
  exit 2
fi
for tool in pulseaudio pactl; do
  if ! command -v "$tool" >/dev/null; then
    echo "pulse_null_sink.sh: $tool is missing (scripts/install-deps.sh test installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
chmod 700 "$work"
server_pid=""
cleanup() {
  if [[ -n $server_pid ]]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

socket=$work/native
HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config \
  pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 \
  --log-target="file:$work/pulseaudio.log" \
  -L "module-native-protocol-unix socket=$socket auth-anonymous=1" \
  -L "module-null-sink sink_name=bench_null" &
server_pid=$!
export PULSE_SERVER=unix:$socket
for ((wait = 0; wait < 100; ++wait)); do
  pactl info >/dev/null 2>&1 && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.05
done
if ! pactl info >/dev/null 2>&1; then
  echo "pulse_null_sink.sh: the PulseAudio server did not start" >&2
  cat "$work/pulseaudio.log" >&2 || true
  exit 1
fi
echo "== PulseAudio with a null sink on $socket ($(pactl get-default-sink))"
export ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf STARTUP_SOUND=system
status=0
"$@" || status=$?
exit "$status"
