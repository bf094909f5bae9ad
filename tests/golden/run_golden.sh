#!/usr/bin/env bash
# Replays one golden script with vantiro-script and compares what it prints.
#   run_golden.sh TOOL DIR NAME
# NAME.script runs with a fresh state folder; NAME.2.script, if present, runs next with
# the same folder. Their standard output must equal NAME.out. A script whose expected
# error is in NAME.err must end with exit status 2 and exactly that line on stderr.
set -u
tool=$1 dir=$2 name=$3
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
actual=$state/out
: >"$actual"
status=0
for script in "$dir/$name.script" "$dir/$name.2.script"; do
  [ -f "$script" ] || continue
  "$tool" --state-dir "$state" <"$script" >>"$actual" 2>"$state/err"
  status=$?
  [ "$status" -eq 0 ] || break
done
if [ -f "$dir/$name.err" ]; then
  [ "$status" -eq 2 ] || { echo "expected exit status 2, got $status"; exit 1; }
  diff -u "$dir/$name.err" "$state/err" || exit 1
else
  [ "$status" -eq 0 ] || { echo "exit status $status"; cat "$state/err"; exit 1; }
fi
diff -u "$dir/$name.out" "$actual"
