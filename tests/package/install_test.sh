#!/usr/bin/env bash
# Installs the build with `cmake --install` to a prefix it was not configured for, checks that
# every file a desktop needs is there, then starts the installed program and checks that it
# loads its sound module from that prefix and writes its two state files when asked to close.
#   install_test.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
prefix=$work/opt/vantiro
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Width and height from a PNG file's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }

expected=(bin/vantiro share/applications/org.example.Vantiro.desktop
          share/metainfo/org.example.Vantiro.metainfo.xml share/man/man1/vantiro.1
          share/icons/hicolor/scalable/apps/vantiro.svg
          share/gnome-shell/search-providers/org.example.Vantiro.SearchProvider.ini
          share/krunner/dbusplugins/org.example.Vantiro.desktop
          share/dbus-1/services/org.example.Vantiro.SearchProvider.service)
for file in "${expected[@]}"; do
  [ -s "$prefix/$file" ] || fail "cmake --install did not install $file"
done
# The session bus starts the search provider installed under this prefix.
grep -qxF "Exec=$prefix/libexec/vantiro/vantiro-search-provider" \
  "$prefix/share/dbus-1/services/org.example.Vantiro.SearchProvider.service" ||
  fail "the search provider's service file does not name $prefix/libexec/vantiro/vantiro-search-provider"
[ -x "$prefix/libexec/vantiro/vantiro-search-provider" ] || fail "no search provider under $prefix"
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/vantiro.png
  [ -s "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
done
# The metainfo as a software centre reads it from the installed tree, with its desktop entry.
appstreamcli validate-tree --no-net "$prefix" >"$work/validate-tree.log" 2>&1 ||
  { cat "$work/validate-tree.log" >&2; fail "appstreamcli validate-tree failed on $prefix"; }
mapfile -t modules < <(find "$prefix" -name '*vantiro_sound*')
[ "${#modules[@]}" -eq 1 ] || fail "expected one sound module under the prefix: ${modules[*]}"

mkdir -p "$work/home" "$work/data" "$work/run"
chmod 700 "$work/run"
HOME=$work/home XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run QT_QPA_PLATFORM=offscreen \
  "$prefix/bin/vantiro" &
pid=$!
# The sound module is loaded once the first frame is shown.
loaded=
for _ in $(seq 100); do
  if grep -qF "${modules[0]}" "/proc/$pid/maps" 2>/dev/null; then
    loaded=yes
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -TERM "$pid" 2>/dev/null || true
status=0
wait "$pid" || status=$?
[ -n "$loaded" ] || fail "the installed program did not load ${modules[0]}"
[ "$status" -eq 0 ] || fail "the installed program exited with status $status"
[ "$(stat -c %s "$work/data/vantiro/VTdat")" -eq 884 ] || fail "no 884-byte VTdat"
[ "$(stat -c %s "$work/data/vantiro/VTcur")" -eq 400 ] || fail "no 400-byte VTcur"

# The rates update finds its helper in the prefix's helper programs' folder and needs no display.
cat >"$work/eurofxref-daily.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<gesmes:Envelope xmlns:gesmes="http://www.gesmes.org/xml/2002-08-01" xmlns="http://www.ecb.int/vocabulary/2002-08-01/eurofxref">
<Cube><Cube time='2026-12-23'><Cube currency='USD' rate='1.25'/></Cube></Cube>
</gesmes:Envelope>
XML
line=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME=$work/home XDG_DATA_HOME=$work/data \
       "$prefix/bin/vantiro" --update-rates --rates-source "$work/eurofxref-daily.xml") ||
  fail "the installed program's --update-rates failed"
case $line in
  "rates of 2026-12-23 from the European Central Bank: 1 updated; kept: "*) ;;
  *) fail "--update-rates said: $line" ;;
esac
# The helper is a program of the prefix's own, with the helper programs; no program lies among
# the libraries.
mapfile -t helpers < <(find "$prefix" -name vantiro-rates)
[ "${helpers[*]}" = "$prefix/libexec/vantiro/vantiro-rates" ] && [ -x "${helpers[0]}" ] ||
  fail "expected the rates helper as $prefix/libexec/vantiro/vantiro-rates: ${helpers[*]}"
[ -z "$(find "$prefix/lib" -type f -perm -u+x)" ] || fail "programs in $prefix/lib"
# The converter is found the same way, without a display, and answers with the stored rates.
[ -x "$prefix/libexec/vantiro/vantiro-convert" ] ||
  fail "cmake --install did not install vantiro-convert"
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME=$work/home \
         XDG_DATA_HOME=$work/data "$prefix/bin/vantiro" --convert "100 usd in eur") ||
  fail "the installed program's --convert failed"
[ "$answer" = "100 US Dollar (USD) = 80 Euro (EUR); ECB reference rates of 23 Dec 2026" ] ||
  fail "--convert said: $answer"
echo "installed to $prefix: all files there, sound module loaded, state kept, rates updated," \
     "questions answered"
