#!/usr/bin/env bash
# Runs every fuzz target for a while on a copy of its seed corpus.
#   tests/fuzz/run_fuzzers.sh DIR_OF_BUILT_TARGETS [SECONDS]   (SECONDS defaults to 30)
# The committed corpus is never changed. Exits non-zero when a target finds a fault, after
# printing where the input that shows it was saved; FUZZ_ARTIFACTS chooses that folder.
set -u

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 DIR_OF_BUILT_TARGETS [SECONDS]" >&2
  exit 2
fi
bin_dir=$1
seconds=${2:-30}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [[ $seconds -eq 0 ]]; then
  echo "$0: SECONDS must be a positive whole number" >&2
  exit 2
fi
corpus_root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/corpus
targets=(entry_parser_fuzz state_load_fuzz story_fuzz script_line_fuzz ecb_rates_fuzz
         quick_answer_fuzz)

artifacts=${FUZZ_ARTIFACTS:-$(mktemp -d "${TMPDIR:-/tmp}/vantiro-fuzz-artifacts.XXXXXX")}
mkdir -p "$artifacts"
work=$(mktemp -d "${TMPDIR:-/tmp}/vantiro-fuzz-corpus.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs one target; what it reports goes to $work/TARGET.report, and its status is the
# target's verdict.
run_target() {
  local target=$1 exe=$bin_dir/$1 corpus=$work/$1 log=$work/$1.log status found
  exec >"$work/$target.report" 2>&1
  if [[ ! -x $exe ]]; then
    echo "$0: $exe is missing; build with -DVANTIRO_FUZZ=ON and clang"
    return 1
  fi
  mkdir -p "$corpus"
  cp "$corpus_root/$target"/* "$corpus"/ 2>/dev/null || true
  echo "== $target: ${seconds}s"
  "$exe" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$target-" >"$log" 2>&1
  status=$?
  grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  found=$(ls "$artifacts/$target-"* 2>/dev/null || true)
  if [[ $status -ne 0 || -n $found ]]; then
    echo "!! $target failed (exit status $status)"
    tail -n 40 "$log"
    for input in $found; do
      echo "!! input that shows it: $input"
      echo "!! reproduce with: $exe $input"
    done
    cp "$log" "$artifacts/$target.log"
    echo "!! full log: $artifacts/$target.log"
    return 1
  fi
}

# One target per processor at a time; the reports follow in the targets' order.
jobs=$(nproc)
pids=()
for target in "${targets[@]}"; do
  while [[ $(jobs -rp | wc -l) -ge $jobs ]]; do wait -n || true; done
  run_target "$target" &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
  cat "$work/${targets[$i]}.report"
done

if [[ $failed -eq 0 ]]; then
  rmdir "$artifacts" 2>/dev/null || true
  echo "all fuzz targets ran ${seconds}s without a finding"
fi
exit $failed
