#!/usr/bin/env bash
# Start-up time and resident memory of the program's start routine (vantiro_startup_probe)
# against a minimal Qt Widgets program with the same kinds of controls
# (vantiro_minimal_window). Both end right after their first painted frame and print
#   first_frame_ms=... rss_kb=... hwm_kb=... main_ms=... main_rss_kb=... (further splits)
# (see bench/startup_probe.cpp). The two run in alternating pairs (program, minimal, program, minimal, ...) after one
# unmeasured warm-up run of each, first under QT_QPA_PLATFORM=offscreen, then on a private
# Xvfb display when Xvfb is installed. Every figure is printed, then the medians, the ratio
# of the medians and the median of the per-pair ratios (program / minimal), and the medians
# of the splits. The Xvfb display has no window manager.
#
#   bench/startup_compare.sh [BIN_DIR] [PAIRS]
#
# BIN_DIR defaults to build-bench/bin next to this script's folder, PAIRS to 21.
# STARTUP_PLATFORMS="offscreen xvfb" chooses the platforms (default: both).
set -euo pipefail
# The programs run in the caller's locale; this script's own number handling uses C.
caller_lc_all=${LC_ALL-}
caller_lc_all_set=${LC_ALL+set}
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../build-bench/bin}
pairs=${2:-21}
platforms=${STARTUP_PLATFORMS:-offscreen xvfb}
program=$bin/vantiro_startup_probe
minimal=$bin/vantiro_minimal_window
for exe in "$program" "$minimal"; do
  if [[ ! -x $exe ]]; then
    echo "startup_compare.sh: $exe is missing; build the targets vantiro_startup_probe and" \
         "vantiro_minimal_window first" >&2
    exit 1
  fi
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# The state files and the single-instance socket live in private folders, so the user's own
# state is neither read nor changed.
mkdir -p "$work/data" "$work/run"
chmod 700 "$work/run"

# run_once EXE SETTING... : prints "first_frame_ms rss_kb" of one run and appends the whole
# line to $work/<program>.lines. A SETTING is NAME=VALUE (exported) or -NAME (removed from
# the environment). The launch time is read in the child right before it execs the program,
# so no extra process start is counted.
run_once() {
  local exe=$1
  shift
  local line
  line=$(
    if [[ -n $caller_lc_all_set ]]; then export LC_ALL=$caller_lc_all; else unset LC_ALL; fi
    unset WAYLAND_DISPLAY
    for setting in "$@"; do
      if [[ $setting == -* ]]; then unset "${setting#-}"; else export "${setting?}"; fi
    done
    export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
    VANTIRO_LAUNCHED_AT=$EPOCHREALTIME exec "$exe" 2>>"$work/stderr"
  )
  local ms kb
  ms=$(sed -n 's/^first_frame_ms=\([0-9.]*\) .*/\1/p' <<<"$line")
  kb=$(sed -n 's/.* rss_kb=\([0-9]*\) .*/\1/p' <<<"$line")
  if [[ -z $ms || -z $kb ]]; then
    echo "startup_compare.sh: no figures from $exe: '$line'" >&2
    cat "$work/stderr" >&2
    exit 1
  fi
  echo "$line" >>"$work/$(basename "$exe").lines"
  echo "$ms $kb"
}

# splits FILE: the median of every name=value field of the lines in FILE.
splits() {
  local fields
  fields=$(head -n 1 "$1" | tr ' ' '\n' | sed -n 's/=.*//p' | grep -v -e '^first_frame_ms$' -e '^rss_kb$')
  local field out=""
  for field in $fields; do
    out+=" $field=$(sed -n "s/.* $field=\([0-9.]*\).*/\1/p" "$1" | median)"
  done
  echo "$out"
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# compare NAME SETTING...
compare() {
  local name=$1
  shift
  local results=$work/$name.txt
  : >"$results"
  run_once "$program" "$@" >/dev/null
  run_once "$minimal" "$@" >/dev/null
  rm -f "$work"/*.lines
  echo "== $name: $pairs pairs (program = vantiro_startup_probe, minimal = vantiro_minimal_window)"
  printf '%5s %14s %12s %14s %12s\n' pair "program ms" "program kB" "minimal ms" "minimal kB"
  local i a b
  for ((i = 1; i <= pairs; ++i)); do
    a=$(run_once "$program" "$@")
    b=$(run_once "$minimal" "$@")
    read -r ams akb <<<"$a"
    read -r bms bkb <<<"$b"
    printf '%5d %14s %12s %14s %12s\n' "$i" "$ams" "$akb" "$bms" "$bkb"
    echo "$ams $akb $bms $bkb" >>"$results"
  done
  local pms pkb mms mkb rms rkb
  pms=$(awk '{ print $1 }' "$results" | median)
  pkb=$(awk '{ print $2 }' "$results" | median)
  mms=$(awk '{ print $3 }' "$results" | median)
  mkb=$(awk '{ print $4 }' "$results" | median)
  rms=$(awk '{ print $1 / $3 }' "$results" | median)
  rkb=$(awk '{ print $2 / $4 }' "$results" | median)
  echo "-- $name medians"
  printf '   start-up to first frame: program %.2f ms, minimal %.2f ms, ratio of medians %.3f, median ratio %.3f\n' \
    "$pms" "$mms" "$(awk -v a="$pms" -v b="$mms" 'BEGIN { print a / b }')" "$rms"
  printf '   resident memory (VmRSS): program %d kB, minimal %d kB, ratio of medians %.3f, median ratio %.3f\n' \
    "$pkb" "$mkb" "$(awk -v a="$pkb" -v b="$mkb" 'BEGIN { print a / b }')" "$rkb"
  echo "   splits (medians; ms since launch, kB resident):"
  echo "     program:$(splits "$work/$(basename "$program").lines")"
  echo "     minimal:$(splits "$work/$(basename "$minimal").lines")"
}

for platform in $platforms; do
  case $platform in
    offscreen)
      compare offscreen -DISPLAY QT_QPA_PLATFORM=offscreen
      ;;
    xvfb)
      if ! command -v Xvfb >/dev/null; then
        echo "== xvfb: Xvfb is not installed; skipped"
        continue
      fi
      display=97
      while [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]]; do display=$((display + 1)); done
      Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
      xvfb_pid=$!
      for ((wait = 0; wait < 100; ++wait)); do
        [[ -e /tmp/.X11-unix/X$display ]] && break
        sleep 0.05
      done
      compare xvfb -QT_QPA_PLATFORM DISPLAY=":$display"
      kill "$xvfb_pid" 2>/dev/null || true
      wait "$xvfb_pid" 2>/dev/null || true
      xvfb_pid=""
      ;;
    *)
      echo "startup_compare.sh: unknown platform '$platform'" >&2
      exit 1
      ;;
  esac
done
