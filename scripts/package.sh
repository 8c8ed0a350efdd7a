#!/usr/bin/env bash
# Builds the Debian package build/package/quizdrill_VERSION_ARCH.deb from the source package
# (debian/) with dpkg-buildpackage, in a clean copy of the source tree, and checks it: the menu
# entry (desktop-file-validate), the AppStream metadata (appstreamcli) and the whole package
# (lintian, which fails on any error). Install it with
#   sudo apt install ./build/package/quizdrill_*.deb
# QD_PACKAGE_DIR chooses another folder for the package; QD_WERROR=ON makes GCC's warnings errors.
# `scripts/package.sh --no-checks` builds without the checks, for a build whose packages are
# compared byte for byte with ones already checked (tests/package/reproducible_test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
checks=yes
case "${1:-}" in
  '') ;;
  --no-checks) checks=no ;;
  *) echo "usage: scripts/package.sh [--no-checks]" >&2; exit 2 ;;
esac

scripts/install-deps.sh package

out=$(realpath -m "${QD_PACKAGE_DIR:-build/package}")
version=$(dpkg-parsechangelog -S Version)
source="$out/src/quizdrill-$version"
rm -rf "$out"
mkdir -p "$source"

# The source as it stands, without build trees or anything else git ignores: the files git
# tracks and new ones, not those deleted.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -xf - -C "$source"
else
  tar --exclude='./build*' --exclude=./run --exclude=./web/node_modules -cf - . |
    tar -xf - -C "$source"
fi

# The browser build the hub's package serves, made with emscripten when it is not there yet.
[ -f build/web/index.html ] || scripts/web.sh
cp -a build/web "$source/web-build"

export QD_WERROR="${QD_WERROR:-OFF}"
export DEB_BUILD_OPTIONS="parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)} ${DEB_BUILD_OPTIONS:-}"
(cd "$source" && dpkg-buildpackage -us -uc -b >"$out/build.log" 2>&1) || {
  tail -n 60 "$out/build.log"
  echo "package: dpkg-buildpackage failed (all of it in $out/build.log)" >&2
  exit 1
}
mv "$out"/src/*.deb "$out"/src/*.buildinfo "$out"/src/*.changes "$out"/
rm -rf "$out/src"
deb=$(ls "$out"/quizdrill_*.deb)
if [ "$checks" = no ]; then
  echo "package: $deb (not checked)"
  exit 0
fi

desktop-file-validate data/package/org.example.quizdrill.desktop
dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/metainfo/org.example.quizdrill.metainfo.xml \
  >"$out/metainfo.xml"
appstreamcli validate --no-net "$out/metainfo.xml"
lintian --fail-on error --info "$deb" "$out"/quizdrill-hub_*.deb
echo "package: $deb"
echo "package: $(ls "$out"/quizdrill-hub_*.deb)"
