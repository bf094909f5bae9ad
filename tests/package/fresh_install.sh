#!/usr/bin/env bash
# The Debian package on a fresh machine: installs it with apt-get into a new minimal Debian 12
# root, starts the installed program there as an ordinary user on a private X display, sees its
# window, closes it as a session manager would (SIGTERM), finds the two state files, updates
# the rates and answers a conversion question with them in the terminal, and purges the
# package: nothing of it may remain in the root but the user's data folder.
#   tests/package/fresh_install.sh DEB
# Needs root (debootstrap, chroot, mount) and a Debian 12 archive in the machine's own apt
# sources, which the new root is made from; without either it is skipped: it says why on a
# line of its own beginning "SKIPPED: " and ends with status 77.
set -euo pipefail
deb=$(realpath "$1")

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: installing the package into a fresh Debian root needs root (debootstrap," \
       "chroot and mount); run as root to check it"
  exit 77
fi

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The Debian 12 archive this machine installs from: the first "deb" entry for bookworm in its
# apt sources, one-line (sources.list, *.list: deb [options] URI bookworm ...) or deb822
# (*.sources: Types, URIs and Suites fields, unless Enabled: no).
bookworm_archive() {
  local lists=() stanzas=() file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] && lists+=("$file")
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && stanzas+=("$file")
  done
  if ((${#lists[@]})); then
    awk '{ sub(/#.*/, ""); gsub(/\[[^]]*\]/, "") }
         $1 == "deb" && $3 == "bookworm" { print $2; exit }' "${lists[@]}"
  fi
  if ((${#stanzas[@]})); then
    awk 'BEGIN { RS = "" }
         {
           types = ""; uris = ""; suites = ""; enabled = ""; key = ""
           count = split($0, lines, "\n")
           for (i = 1; i <= count; i++) {
             line = lines[i]
             if (line ~ /^#/) continue
             value = line
             if (match(line, /^[A-Za-z-]+:/)) {
               key = tolower(substr(line, 1, RLENGTH - 1))
               value = substr(line, RLENGTH + 1)
             }
             if (key == "types") types = types " " value
             else if (key == "uris") uris = uris " " value
             else if (key == "suites") suites = suites " " value
             else if (key == "enabled") enabled = enabled value
           }
           gsub(/[ \t]+/, " ", types); gsub(/[ \t]+/, " ", suites); gsub(/[ \t]/, "", enabled)
           if ((types " ") ~ / deb / && (suites " ") ~ / bookworm / && tolower(enabled) != "no") {
             split(uris, uri, " ")
             if (uri[1] != "") { print uri[1]; exit }
           }
         }' "${stanzas[@]}"
  fi
}
mirror=$(bookworm_archive)
mirror=${mirror%%$'\n'*}
if [ -z "$mirror" ]; then
  echo "SKIPPED: this machine's apt sources (/etc/apt/sources.list, /etc/apt/sources.list.d/)" \
       "name no Debian 12 (bookworm) archive to build the fresh root from"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/vantiro-fresh.XXXXXX")
root=$work/root
xvfb_pid=
program_pid=
cleanup() {
  set +e  # every step of the clean-up runs, whatever failed
  if [ -n "$program_pid" ]; then
    kill -KILL "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
  fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; fi
  if mountpoint -q "$root/proc"; then umount "$root/proc" || umount -l "$root/proc"; fi
  # Nothing of the host may be mounted below the root when it goes.
  if ! grep -qF " $root/" /proc/mounts; then rm -rf "$work"; fi
}
trap cleanup EXIT

step_start=$SECONDS
step() {
  echo "-- $1 ($((SECONDS - step_start)) s)"
}

step "debootstrap bookworm (minbase) from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
  { tail -n 20 "$work/debootstrap.log" >&2; fail "debootstrap failed"; }
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

# With the AppStream library that software centres read the installed programs through, and a
# session bus with a D-Bus client, which the desktop's search reaches the provider through.
step "apt-get install ./$(basename "$deb") appstream dbus-daemon libglib2.0-bin"
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" appstream \
  dbus-daemon libglib2.0-bin \
  >"$work/install.log" 2>&1 || { tail -n 20 "$work/install.log" >&2; fail "apt-get install failed"; }
rm "$root/tmp/$(basename "$deb")"
mapfile -t package_files < <(in_root dpkg-query -L vantiro)
[ -x "$root/usr/bin/vantiro" ] || fail "no /usr/bin/vantiro after the install"
in_root appstreamcli get org.example.Vantiro >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "the software centre's catalogue has no Vantiro"; }
grep -q '^Icon: vantiro' "$work/appstream.log" || fail "no icon in the catalogue entry"

step "start the installed program"
in_root useradd --create-home --uid 4242 user
install -d -m 0700 -o 4242 -g 4242 "$root/run/user/4242"
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -n 1 "$work/display")
[ "$display" != ":" ] || fail "Xvfb did not start"
# The program reaches the display through its abstract socket, which the chroot shares.
chroot --userspec=4242:4242 "$root" env -i HOME=/home/user PATH=/usr/bin:/bin \
  DISPLAY="$display" XDG_RUNTIME_DIR=/run/user/4242 /usr/bin/vantiro >"$work/program.log" 2>&1 &
program_pid=$!

# The window is mapped with its title, and the sound module is loaded after the first frame.
window=
for _ in $(seq 150); do
  window=$(xwininfo -display "$display" -name Vantiro 2>/dev/null || true)
  if grep -q 'Map State: IsViewable' <<<"$window" &&
     grep -q 'vantiro/libvantiro_sound' "/proc/$program_pid/maps" 2>/dev/null; then
    break
  fi
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
grep -q 'Map State: IsViewable' <<<"$window" ||
  { cat "$work/program.log" >&2; fail "no Vantiro window on $display"; }
grep -q 'vantiro/libvantiro_sound' "/proc/$program_pid/maps" ||
  fail "the installed program did not load its sound module"
size=$(awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }' <<<"$window")
echo "   window \"Vantiro\" mapped on $display, $size"

step "close it with SIGTERM"
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || { cat "$work/program.log" >&2; fail "the program exited with $status"; }
data=$root/home/user/.local/share/vantiro
[ "$(stat -c %s "$data/VTdat" 2>/dev/null)" = 884 ] || fail "no 884-byte VTdat in $data"
[ "$(stat -c %s "$data/VTcur" 2>/dev/null)" = 400 ] || fail "no 400-byte VTcur in $data"
[ "$(stat -c %u "$data/VTdat")" = 4242 ] || fail "VTdat does not belong to the user"

step "update the rates from a saved copy, without a display"
cat >"$root/tmp/eurofxref-daily.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<gesmes:Envelope xmlns:gesmes="http://www.gesmes.org/xml/2002-08-01" xmlns="http://www.ecb.int/vocabulary/2002-08-01/eurofxref">
<Cube><Cube time='2026-12-23'><Cube currency='USD' rate='1.25'/></Cube></Cube>
</gesmes:Envelope>
XML
line=$(chroot --userspec=4242:4242 "$root" env -i HOME=/home/user PATH=/usr/bin:/bin \
       /usr/bin/vantiro --update-rates --rates-source /tmp/eurofxref-daily.xml 2>&1) ||
  fail "vantiro --update-rates failed: $line"
rm "$root/tmp/eurofxref-daily.xml"
case $line in
  "rates of 2026-12-23 from the European Central Bank: 1 updated; kept: "*) echo "   $line" ;;
  *) fail "vantiro --update-rates said: $line" ;;
esac

step "answer a question in the terminal with those rates, without a display"
sums=$(md5sum "$data"/*)
answer=$(chroot --userspec=4242:4242 "$root" env -i HOME=/home/user PATH=/usr/bin:/bin \
         /usr/bin/vantiro --convert "100 usd in eur" 2>&1) ||
  fail "vantiro --convert failed: $answer"
[ "$answer" = "100 US Dollar (USD) = 80 Euro (EUR); ECB reference rates of 23 Dec 2026" ] ||
  fail "vantiro --convert said: $answer"
[ "$(md5sum "$data"/*)" = "$sums" ] || fail "vantiro --convert changed the state folder"
echo "   $answer"

step "search through the installed provider on a session bus of the user's own"
search=$(chroot --userspec=4242:4242 "$root" env -i HOME=/home/user PATH=/usr/bin:/bin \
         XDG_RUNTIME_DIR=/run/user/4242 dbus-run-session -- sh -c '
  set -e
  call() { gdbus call --session --dest org.example.Vantiro.SearchProvider \
             --object-path /org/example/Vantiro/SearchProvider \
             --method org.gnome.Shell.SearchProvider2."$@"; }
  call GetInitialResultSet "[\"100\", \"usd\", \"in\", \"eur\"]"
  call GetResultMetas "[\"25,0,2,100\"]"' 2>&1) || fail "the search provider did not answer: $search"
grep -qF "(['25,0,2,100'],)" <<<"$search" || fail "the search provider found: $search"
grep -qF "'description': <'100 US Dollar (USD) = 80 Euro (EUR); ECB reference rates of 23 Dec 2026'>" \
  <<<"$search" || fail "the search provider described: $search"
[ "$(md5sum "$data"/*)" = "$sums" ] || fail "the search provider changed the state folder"
echo "   $(tail -n 1 <<<"$search")"

step "apt-get purge vantiro"
in_root apt-get purge -y -q vantiro >"$work/purge.log" 2>&1 ||
  { tail -n 20 "$work/purge.log" >&2; fail "apt-get purge failed"; }
in_root dpkg-query -W vantiro >/dev/null 2>&1 && fail "dpkg still knows vantiro after the purge"
in_root appstreamcli get org.example.Vantiro >/dev/null 2>&1 &&
  fail "the software centre's catalogue still has Vantiro after the purge"
for file in "${package_files[@]}"; do
  case $file in
    /.|/usr|/usr/bin|/usr/lib|/usr/lib/*-linux-gnu|/usr/libexec|/usr/share|/usr/share/applications| \
    /usr/share/doc|/usr/share/icons|/usr/share/man|/usr/share/man/man1|/usr/share/metainfo| \
    /usr/share/dbus-1|/usr/share/dbus-1/services) ;;
    *) [ ! -e "$root$file" ] || fail "$file is still there after the purge" ;;
  esac
done
leftover=$(find "$root" -path "$root/proc" -prune -o -iname '*vantiro*' -print |
           grep -vxF "$data" || true)
[ -z "$leftover" ] || fail "left after the purge: $leftover"
step "done: installed, started, closed with its state kept, questions answered, purged"
