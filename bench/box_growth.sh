#!/bin/bash
# Memory growth of the real window over many About boxes and Help-menu rates updates, on a
# private Xvfb display (where the boxes are painted, and the style keeps pictures of them) and
# under the offscreen platform. Runs vantiro_memory_probe (bench/memory_probe.cpp) in each of
# the four ways and prints its lines; the updates read a saved copy of the bank's daily file
# made for the run, so no network is reached.
#
#   bench/box_growth.sh BIN_DIR [ABOUT_BOXES [UPDATES]]     (defaults 100 and 500)
#
# BOX_DISPLAY is the first X display number tried (default 171). The clicks play into ALSA's
# null device.
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 BIN_DIR [ABOUT_BOXES [UPDATES]]" >&2
  exit 2
fi
bin=$1
abouts=${2:-100}
updates=${3:-500}
root=$(cd "$(dirname "$0")/.." && pwd)
probe=$bin/vantiro_memory_probe
if [[ ! -x $probe ]]; then
  echo "box_growth.sh: build vantiro_memory_probe first" >&2
  exit 2
fi

# shellcheck source=bench/private_xvfb.sh
source "$(dirname "$0")/private_xvfb.sh"
work=$(mktemp -d)
finish() {
  stop_private_xvfb
  rm -rf "$work"
}
trap finish EXIT

PYTHONPATH=$root/tests/rates python3 -c '
import sys, ecb_server
body = ecb_server.envelope(ecb_server.BANK_RATES)
open(sys.argv[1], "wb").write(body if isinstance(body, bytes) else body.encode())
' "$work/rates.xml"
export ALSA_CONFIG_PATH=$root/tests/gui/silent_sound.conf

start_private_xvfb "${BOX_DISPLAY:-171}" "$work/xvfb.log"

for platform in xcb offscreen; do
  echo "== $platform: $abouts About boxes, then $updates rates updates"
  DISPLAY=":$display" QT_QPA_PLATFORM=$platform "$probe" about "$abouts" 2>/dev/null
  DISPLAY=":$display" QT_QPA_PLATFORM=$platform "$probe" update "$updates" "$work/rates.xml" 2>/dev/null
done
