#!/usr/bin/env bash
# Builds the Debian package build/package/quizdrill_VERSION_ARCH.deb and checks it: the menu
# entry (desktop-file-validate), the AppStream metadata (appstreamcli) and the whole package
# (lintian, which fails on any error). Install it with
#   sudo apt install ./build/package/quizdrill_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh package

# Debian's hardening flags, all of them, as a package built by dpkg-buildpackage can get them;
# without -g, as the package ships its program stripped (no debug-symbol package is made).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
cppflags="$(dpkg-buildflags --get CPPFLAGS)"
tree=build/package-tree
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DQD_TESTS=OFF -DQD_BENCHMARKS=OFF -DQD_WERROR="${QD_WERROR:-OFF}" \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$tree" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

rm -rf build/package
mkdir -p build/package
(cd "$tree" && cpack -G DEB -B "$OLDPWD/build/package" >/dev/null)
rm -rf build/package/_CPack_Packages
deb=$(ls build/package/quizdrill_*.deb)

desktop-file-validate data/package/org.example.quizdrill.desktop
appstreamcli validate --no-net "$tree/data/org.example.quizdrill.metainfo.xml"
lintian --fail-on error --info "$deb"
echo "package: $deb"
