# shellcheck shell=bash
# Sourced by the benchmark scripts that need an X display: a private Xvfb without a window
# manager, on the first free display number from the one given.
#
#   start_private_xvfb FIRST_DISPLAY LOG    sets `display` (the number) and `xvfb_pid`
#   stop_private_xvfb                       ends it, if one runs

xvfb_pid=""

start_private_xvfb() {
  display=$1
  while [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$2" 2>&1 &
  xvfb_pid=$!
  for ((wait = 0; wait < 100; ++wait)); do
    [[ -e /tmp/.X11-unix/X$display ]] && break
    sleep 0.05
  done
}

stop_private_xvfb() {
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  xvfb_pid=""
}
