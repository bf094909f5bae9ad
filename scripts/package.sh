#!/usr/bin/env bash
# Builds the Debian package build-deb/vantiro_<version>_<arch>.deb and checks it with lintian.
# The program is built with Debian's hardening flags and installed with `cmake --install` to
# /usr; its library dependencies are computed by dpkg-shlibdeps.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
root_dir=$PWD
build="build-deb"
packaging=packaging/debian

# One version everywhere: the build, the Debian changelog and the newest AppStream release.
version=$(sed -n 's/^project(Vantiro VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
changelog_version=$(dpkg-parsechangelog -l "$packaging/changelog" -S Version)
release_version=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
                  packaging/org.example.Vantiro.metainfo.xml | head -n 1)
if [ "$version" != "$changelog_version" ] || [ "$version" != "$release_version" ]; then
  echo "version $version, but the Debian changelog says $changelog_version and the" \
       "metainfo's newest release $release_version" >&2
  exit 1
fi
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

echo "== build with Debian's flags"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags="$(dpkg-buildflags --get CPPFLAGS) -DNDEBUG"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_LIBDIR="lib/$multiarch" -DVANTIRO_BUILD_TESTS=OFF -DVANTIRO_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --target vantiro vantiro_sound vantiro-rates vantiro-convert \
  vantiro-search-provider -j"$(nproc)"

echo "== assemble the package"
# dpkg-shlibdeps and dpkg-gencontrol work on a debian/ folder, with the package's files in
# debian/vantiro; the build folder gets one of its own.
stage=$root_dir/$build/debian/vantiro
rm -rf "$build/debian"
DESTDIR=$stage cmake --install "$build" >/dev/null
doc=$stage/usr/share/doc/vantiro
install -d "$doc"
install -m 0644 "$packaging/copyright" "$doc/copyright"
gzip -9nc "$packaging/changelog" >"$doc/changelog.gz"
gzip -9n "$stage/usr/share/man/man1/vantiro.1"

# Stripped as dh_strip strips, without the compiler's notes; the sound module is loaded, never
# run, so it is not executable.
# The rates helper and the converter are run by the program, from the helper programs' folder;
# the search provider, beside them, by the session bus.
helper=$stage/usr/libexec/vantiro/vantiro-rates
converter=$stage/usr/libexec/vantiro/vantiro-convert
provider=$stage/usr/libexec/vantiro/vantiro-search-provider
strip --remove-section=.comment --remove-section=.note "$stage/usr/bin/vantiro" "$helper" \
  "$converter" "$provider"
modules=("$stage/usr/lib/$multiarch/vantiro/"*.so)
strip --remove-section=.comment --remove-section=.note --strip-unneeded "${modules[@]}"
chmod 0644 "${modules[@]}"
install -d "$stage/DEBIAN"
cp "$packaging/control" "$packaging/changelog" "$build/debian/"
(
  cd "$build"
  dpkg-shlibdeps -Tdebian/substvars -e"$stage/usr/bin/vantiro" -e"$helper" -e"$converter" \
    -e"$provider" "${modules[@]/#/-e}"
  dpkg-gencontrol -pvantiro -P"$stage" -Tdebian/substvars
)
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
chmod 0644 "$stage/DEBIAN/md5sums"
deb=$build/vantiro_${version}_${arch}.deb
# File times no later than the changelog's, so that the same sources give the same package.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$packaging/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null

echo "== lintian"
lintian --fail-on error --info "$deb"
echo "built $deb"
