#!/usr/bin/env bash
# Errors injected by strace into every step of the save at the close (creating, fchmod,
# write, fsync and rename of the temporary file) and into the read of the state file at the
# start. A save that fails leaves the old files whole, says in one line which file and why,
# and ends the replay tool with status 1; a file that cannot be read whole is "not read" and
# is not replaced.
#   injected_errors.sh TOOL
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A state folder with both files saved on the Weight entry.
prepare() {
  rm -rf "$work/state" && mkdir "$work/state"
  printf 'category 6\nclose\n' | "$tool" --state-dir "$work/state" >/dev/null || fail "prepare"
  cp -p "$work/state/VTdat" "$work/VTdat.before"
  cp -p "$work/state/VTcur" "$work/VTcur.before"
}

unchanged() {
  cmp -s "$work/state/VTdat" "$work/VTdat.before" && cmp -s "$work/state/VTcur" "$work/VTcur.before"
}

no_temporaries() { [ -z "$(find "$work/state" -name '.VT*')" ]; }

# A save at the close, traced: each call shows the paths of its descriptors (-y).
trace_save() {
  printf 'category 7\nclose\n' |
    strace -f -qq -y -o "$work/calls" -e trace=openat,fchmod,write,fsync,rename \
      "$tool" --state-dir "$work/state" >/dev/null
}

# The position, among the calls of SYSCALL in the traced save, of the first one on the
# temporary file of VTdat (other calls of the same kind, the sanitizers' own for one, count).
call_index() {
  grep -E "^[0-9]+ +$1\(" "$work/calls" | grep -n -m1 '\.VTdat\.' | cut -d: -f1
}

# save_case NAME SYSCALL WHEN ERROR STEP MESSAGE
save_case() {
  local name=$1 syscall=$2 when=$3 error=$4 step=$5 message=$6
  prepare
  printf 'category 8\nclose\n' |
    strace -f -qq -o /dev/null -e trace="$syscall" -e inject="$syscall:error=$error:when=$when" \
      "$tool" --state-dir "$work/state" >/dev/null 2>"$work/err"
  local status=$?
  [ "$status" -eq 1 ] || fail "$name: exit status $status"
  local expected="vantiro-script: $work/state/VTdat not saved ($step: $message)"
  [ "$(cat "$work/err")" = "$expected" ] || fail "$name: said '$(cat "$work/err")'"
  # The rates file was saved; the state file is the old one, whole.
  cmp -s "$work/state/VTdat" "$work/VTdat.before" || fail "$name: the old state file changed"
  [ "$(stat -c %s "$work/state/VTcur")" -eq 400 ] || fail "$name: the rates file is broken"
  no_temporaries || fail "$name: a temporary file was left"
}

prepare
trace_save
declare -A index
for syscall in openat fchmod write fsync rename; do
  index[$syscall]=$(call_index "$syscall")
  [ -n "${index[$syscall]}" ] || fail "no $syscall call on the temporary file"
done
for error in ENOSPC EIO EACCES; do
  message=$(python3 -c "import errno, os; print(os.strerror(errno.$error))")
  save_case "create $error" openat "${index[openat]}" "$error" create "$message"
  for step in fchmod write fsync rename; do
    save_case "$step $error" "$step" "${index[$step]}" "$error" "$step" "$message"
  done
done

# A read error at the start: the file is not read, the defaults show, the close keeps it.
prepare
printf 'show\nclose\n' |
  strace -f -qq -o /dev/null -P "$work/state/VTdat" -e trace=read -e inject=read:error=EIO:when=1 \
    "$tool" --state-dir "$work/state" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "read EIO: exit status $status"
grep -q '"category":5,' "$work/out" || fail "read EIO: not started from the defaults: $(cat "$work/out")"
expected="vantiro-script: $work/state/VTdat not read (Input/output error): starting from the defaults; the file is kept as it is
vantiro-script: $work/state/VTdat not saved (it could not be read at the start and is kept as it is)"
[ "$(cat "$work/err")" = "$expected" ] || fail "read EIO: said '$(cat "$work/err")'"
cmp -s "$work/state/VTdat" "$work/VTdat.before" || fail "read EIO: the state file was replaced"

if [ "$failures" -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "all injected errors said and survived"
