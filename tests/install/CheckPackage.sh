#!/usr/bin/env bash
# Builds the Debian package from a build tree with CPack, as the README's
# install recipe does, and checks it as Debian's own checker does: lintian
# must report neither an error nor a warning. Exits 77 (skipped) where lintian
# or dpkg-deb is missing; scripts/deps installs them.
#
#   CheckPackage.sh <cpack> <build dir> <scratch dir> <version> <program dir under /usr>
set -euo pipefail
cpack=$1 build=$2 out=$3 version=$4 bindir=$5

for tool in lintian dpkg-deb; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed: skipped"
    exit 77
  fi
done

rm -rf "$out"
mkdir -p "$out"
# A scratch directory of its own, so the package a user made in the build tree
# is left alone.
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  echo "cpack -G DEB failed"
  exit 1
fi
shopt -s nullglob
debs=("$out"/kzm_*.deb)
if [ ${#debs[@]} -ne 1 ]; then
  echo "expected one kzm_*.deb from cpack, found ${#debs[@]}"
  exit 1
fi
deb=${debs[0]}
echo "package: ${deb##*/}"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

got=$(dpkg-deb -f "$deb" Version)
[ "$got" = "$version" ] || fail "the package is version $got, the build is $version"
# The runtime libraries the program links: without them it installs but does
# not start. libzip reads the .pk3 map packages.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libzip4; do
  [[ $depends =~ (^|, )$lib( |,|$) ]] || fail "Depends does not name $lib: $depends"
done
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
grep -qx "\./usr/$bindir/kzm" <<<"$contents" || fail "the package holds no usr/$bindir/kzm"

# --no-cfg: the machine's lintian settings (profile, overrides) change nothing.
# Information-level tags are shown; they pass.
echo "lintian:"
if ! lintian --no-cfg --fail-on error,warning --display-info "$deb"; then
  fail "lintian reports an error or a warning"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures package check(s) failed"
  exit 1
fi
echo "the package passes lintian"
