#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running or testing Vantiro needs.
#   scripts/install-deps.sh run|package|test|bench
# As root it installs what is missing with apt-get; otherwise it prints the exact
# `sudo apt-get install ...` line and fails.
set -euo pipefail

# The rates helper fetches over HTTPS with libcurl, checked against the system's certificates,
# and reads the XML with Expat.
run_packages=(cmake g++ make qt6-base-dev libasound2-dev libxcb1-dev qt6-wayland libgl-dev
              nlohmann-json3-dev fonts-liberation libcurl4-openssl-dev libexpat1-dev
              ca-certificates)
package_packages=("${run_packages[@]}" dpkg-dev lintian)
# The benchmarks' keystroke probe uses X DAMAGE and XTEST. The Wayland test runs Weston on
# Xvfb, taps with xdotool and grabs the screen with ImageMagick. The screen-reader test runs
# the program on Xvfb with a private session bus and reads it through the accessibility bus
# (at-spi2-core) with pyatspi; the screen-reader test also runs it under Orca. The click
# benchmark plays into a private PulseAudio server's null sink through ALSA's pulse plugin
# (libasound2-plugins). The rates test makes its certificates with openssl. strace injects
# errors into the saves. The search provider's tests drive it with gdbus (libglib2.0-bin) and
# Python's GObject bindings, then through GNOME Shell run headless; without its recommended
# packages gnome-shell leaves PulseAudio installed, which the click benchmark plays into.
test_packages=("${package_packages[@]}" googletest libgtest-dev libgmock-dev libbenchmark-dev
               pkg-config libxcb-damage0-dev libxcb-xtest0-dev
               locales clang-14 libclang-rt-14-dev clang-tidy-14 clang-format-14
               desktop-file-utils appstream debootstrap python3 weston xvfb x11-utils xdotool
               imagemagick dbus-daemon dbus-bin dbus-session-bus-common at-spi2-core
               python3-pyatspi orca pulseaudio pulseaudio-utils libasound2-plugins openssl
               strace libglib2.0-bin python3-gi gnome-shell)

# The quick converter's benchmark runs beside GNU units.
bench_packages=("${test_packages[@]}" units)

case "${1:-run}" in
  run) wanted=("${run_packages[@]}") ;;
  package) wanted=("${package_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  bench) wanted=("${bench_packages[@]}") ;;
  *) echo "usage: $0 run|package|test|bench" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
  else
    echo "Vantiro needs these Debian packages; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi

# The tests run a second time under a locale that writes a decimal comma.
if [ "${1:-run}" = test ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ "$(id -u)" -eq 0 ]; then
    localedef -i de_DE -f UTF-8 de_DE.UTF-8
  else
    echo "The tests need the de_DE.UTF-8 locale; create it with:" >&2
    echo "  sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8" >&2
    exit 1
  fi
fi
