#!/usr/bin/env bash
# Start-up time and resident memory of the program's start routine (vantiro_startup_probe)
# against a minimal Qt Widgets program with the same kinds of controls
# (vantiro_minimal_window), and the keystroke to the result's pixels in the real window against
# a bare two-field window (vantiro_keystroke_pixels). The start-up pair ends right after the
# first painted frame and prints
#   first_frame_ms=... rss_kb=... hwm_kb=... main_ms=... main_rss_kb=... (further splits)
# (see bench/startup_probe.cpp). The two run in alternating pairs (program, minimal, program, minimal, ...) after one
# unmeasured warm-up run of each, first under QT_QPA_PLATFORM=offscreen, then on a private
# Xvfb display when Xvfb is installed. Every figure is printed, then the medians, the ratio
# of the medians and the median of the per-pair ratios (program / minimal), and the medians
# of the splits. Then STEADY_PAIRS pairs run on for 5 s after the frame (VANTIRO_STEADY_RSS=1)
# and give the resident memory 1 s and 5 s after it, once the program has loaded its sound
# player and opened the sound device. On Xvfb, KEYSTROKE_ROUNDS alternating rounds of 200
# keystrokes each follow, in the program and in the bare window. The Xvfb display has no
# window manager.
#
#   bench/startup_compare.sh [BIN_DIR] [PAIRS]
#
# BIN_DIR defaults to build-bench/bin next to this script's folder, PAIRS to 21.
# STARTUP_PLATFORMS="offscreen xvfb" chooses the platforms (default: both); STARTUP_DISPLAY the
# first X display number tried for Xvfb (default 97).
# STEADY_PAIRS (default 5) and KEYSTROKE_ROUNDS (default 5); 0 skips that part.
# The sound device is ALSA's null device (it opens and takes the clicks, silently), unless
# STARTUP_SOUND=system: then it is the machine's own "default" device.
set -euo pipefail
# The programs run in the caller's locale; this script's own number handling uses C.
caller_lc_all=${LC_ALL-}
caller_lc_all_set=${LC_ALL+set}
export LC_ALL=C

here=$(cd "$(dirname "$0")" && pwd)
bin=${1:-$here/../build-bench/bin}
pairs=${2:-21}
platforms=${STARTUP_PLATFORMS:-offscreen xvfb}
steady_pairs=${STEADY_PAIRS:-5}
keystroke_rounds=${KEYSTROKE_ROUNDS:-5}
program=$bin/vantiro_startup_probe
minimal=$bin/vantiro_minimal_window
keystroke=$bin/vantiro_keystroke_pixels
for exe in "$program" "$minimal" "$keystroke"; do
  if [[ ! -x $exe ]]; then
    echo "startup_compare.sh: $exe is missing; build the targets vantiro_startup_probe," \
         "vantiro_minimal_window and vantiro_keystroke_pixels first" >&2
    exit 1
  fi
done

# shellcheck source=bench/private_xvfb.sh
source "$(dirname "$0")/private_xvfb.sh"
work=$(mktemp -d)
cleanup() {
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
# The state files and the single-instance socket live in private folders, so the user's own
# state is neither read nor changed.
mkdir -p "$work/data" "$work/run"
chmod 700 "$work/run"
sound=()
if [[ ${STARTUP_SOUND:-null} != system ]]; then
  echo 'pcm.!default { type null }' >"$work/asound.conf"
  sound=("ALSA_CONFIG_PATH=$work/asound.conf")
fi

# run_once EXE SETTING... : prints "first_frame_ms rss_kb" of one run and appends the whole
# line to $work/<program>.lines. A SETTING is NAME=VALUE (exported) or -NAME (removed from
# the environment). The launch time is read in the child right before it execs the program,
# so no extra process start is counted.
run_once() {
  local exe=$1
  shift
  local line
  line=$(run_line "$exe" "$@")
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

# run_line EXE SETTING... [-- ARGUMENT...]: the line that one run of EXE prints.
run_line() {
  local exe=$1
  shift
  local arguments=()
  local settings=()
  while (($#)); do
    if [[ $1 == -- ]]; then shift; arguments=("$@"); break; fi
    settings+=("$1")
    shift
  done
  set -- "${settings[@]}"
  (
    if [[ -n $caller_lc_all_set ]]; then export LC_ALL=$caller_lc_all; else unset LC_ALL; fi
    unset WAYLAND_DISPLAY
    for setting in "$@"; do
      if [[ $setting == -* ]]; then unset "${setting#-}"; else export "${setting?}"; fi
    done
    export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
    VANTIRO_LAUNCHED_AT=$EPOCHREALTIME exec "$exe" "${arguments[@]}" 2>>"$work/stderr"
  )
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

# ratio_line WHAT UNIT FILE: medians of columns 1 and 2 of FILE, their ratio and the median
# of the per-line ratios.
ratio_line() {
  local a b
  a=$(awk '{ print $1 }' "$3" | median)
  b=$(awk '{ print $2 }' "$3" | median)
  printf '   %s: program %s %s, minimal %s %s, ratio of medians %.3f, median ratio %.3f\n' \
    "$1" "$a" "$2" "$b" "$2" "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')" \
    "$(awk '{ print $1 / $2 }' "$3" | median)"
}

# field NAME LINE: the value of NAME=... in LINE.
field() { sed -n "s/.*\b$1=\([0-9.]*\).*/\1/p" <<<"$2"; }

# steady NAME SETTING...: resident memory 1 s and 5 s after the first frame, in pairs.
steady() {
  local name=$1
  shift
  ((steady_pairs > 0)) || return 0
  echo "== $name, steady memory: $steady_pairs pairs, 1 s and 5 s after the first frame"
  printf '%5s %16s %16s %16s %16s\n' pair "program 1 s kB" "program 5 s kB" "minimal 1 s kB" \
    "minimal 5 s kB"
  : >"$work/steady1.txt"
  : >"$work/steady5.txt"
  local i a b
  for ((i = 1; i <= steady_pairs; ++i)); do
    a=$(run_line "$program" "$@" VANTIRO_STEADY_RSS=1)
    b=$(run_line "$minimal" "$@" VANTIRO_STEADY_RSS=1)
    if [[ -z $(field rss_5s_kb "$a") || -z $(field rss_5s_kb "$b") ]]; then
      echo "startup_compare.sh: no steady figures: '$a' '$b'" >&2
      cat "$work/stderr" >&2
      exit 1
    fi
    printf '%5d %16s %16s %16s %16s\n' "$i" "$(field rss_1s_kb "$a")" "$(field rss_5s_kb "$a")" \
      "$(field rss_1s_kb "$b")" "$(field rss_5s_kb "$b")"
    echo "$(field rss_1s_kb "$a") $(field rss_1s_kb "$b")" >>"$work/steady1.txt"
    echo "$(field rss_5s_kb "$a") $(field rss_5s_kb "$b")" >>"$work/steady5.txt"
  done
  echo "-- $name steady medians"
  ratio_line "resident memory 1 s after the frame" kB "$work/steady1.txt"
  ratio_line "resident memory 5 s after the frame" kB "$work/steady5.txt"
}

# keystrokes SETTING...: key press to the result's pixels, program and bare window in turn.
keystrokes() {
  ((keystroke_rounds > 0)) || return 0
  echo "== xvfb, keystroke to result pixels (X DAMAGE): $keystroke_rounds rounds of 200" \
    "keystrokes (program = the converter window, bare = two fields)"
  printf '%5s %18s %18s\n' round "program median us" "bare median us"
  : >"$work/keys.txt"
  local i a b
  for ((i = 1; i <= keystroke_rounds; ++i)); do
    a=$(run_line "$keystroke" "$@" -- program 200)
    b=$(run_line "$keystroke" "$@" -- bare 200)
    if [[ -z $(field median "$a") || -z $(field median "$b") ]]; then
      echo "startup_compare.sh: no keystroke figures: '$a' '$b'" >&2
      cat "$work/stderr" >&2
      exit 1
    fi
    printf '%5d %18s %18s   (p10-p90: %s-%s, %s-%s)\n' "$i" "$(field median "$a")" \
      "$(field median "$b")" "$(field p10 "$a")" "$(field p90 "$a")" "$(field p10 "$b")" \
      "$(field p90 "$b")"
    echo "$(field median "$a") $(field median "$b")" >>"$work/keys.txt"
  done
  echo "-- xvfb keystroke medians (bare in place of minimal)"
  ratio_line "keystroke to result pixels" us "$work/keys.txt"
}

for platform in $platforms; do
  case $platform in
    offscreen)
      compare offscreen -DISPLAY QT_QPA_PLATFORM=offscreen "${sound[@]}"
      steady offscreen -DISPLAY QT_QPA_PLATFORM=offscreen "${sound[@]}"
      ;;
    xvfb)
      if ! command -v Xvfb >/dev/null; then
        echo "== xvfb: Xvfb is not installed; skipped"
        continue
      fi
      start_private_xvfb "${STARTUP_DISPLAY:-97}" "$work/xvfb.log"
      compare xvfb -QT_QPA_PLATFORM DISPLAY=":$display" "${sound[@]}"
      steady xvfb -QT_QPA_PLATFORM DISPLAY=":$display" "${sound[@]}"
      keystrokes -QT_QPA_PLATFORM DISPLAY=":$display" "${sound[@]}"
      stop_private_xvfb
      ;;
    *)
      echo "startup_compare.sh: unknown platform '$platform'" >&2
      exit 1
      ;;
  esac
done
