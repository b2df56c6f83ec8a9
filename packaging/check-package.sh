#!/usr/bin/env bash
# Builds the Debian package from a finished build folder (CPack over the install rules, no
# second build), runs lintian on it and checks its file list and its dependencies.
#   check-package.sh <build folder> [<folder for the .deb>]
set -euo pipefail
build=$(cd "$1" && pwd)
out=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$work"/tarvik_*.deb)
echo "package: $(basename "$deb")"

# lintian: no errors (warnings are printed for whoever reads the log).
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
! grep -q '^E:' "$work/lintian.log" || fail "lintian reports errors"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for f in /usr/bin/Tarvik /usr/bin/tarvik /usr/bin/tarvik-tty /usr/bin/Rubbex /usr/bin/Snibbet /usr/bin/Mornel /usr/bin/Quandor \
         /usr/lib/tarvik/libOstrum.so /usr/lib/tarvik/libunlha32.so /usr/lib/tarvik/libunzip32.so \
         /usr/lib/tarvik/libzip32j.so /usr/lib/tarvik/lib7-zip32.so /usr/lib/tarvik/sfx32gui.dat \
         /usr/share/applications/tarvik-filer.desktop /usr/share/mime/packages/tarvik-filer.xml \
         /usr/share/icons/hicolor/48x48/apps/tarvik-filer.png \
         /usr/share/doc/tarvik/copyright /usr/share/doc/tarvik/changelog.gz \
         /usr/share/doc/tarvik/html/en/index.html /usr/share/doc/tarvik/html/ja/index.html \
         /usr/share/man/man1/tarvik.1.gz /usr/share/man/man1/quandor.1.gz; do
  grep -qx "$f" "$work/files" || fail "missing from the package: $f"
done
# Nothing of the build, no test programs, nothing outside the usual places.
! grep -Eq 'tests|bench|/build/|docgen|\.a$' "$work/files" || fail "build or test files in the package"
! grep -Ev '^/usr/(bin|lib/tarvik|share/(applications|mime|icons|doc/tarvik|man/man1))(/|$)|^/usr/((lib|share)(/doc|/man)?)?/?$|^/$' \
  "$work/files" | grep . || fail "files outside the usual places"

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libarchive13 libc6; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib (shlibdeps)"
done
for program in arj unace 7zip; do
  grep -Eq "(^|, )$program(,|$| )" <<<"$recommends" || fail "Recommends lacks $program"
done
[ -z "$out" ] || cp "$deb" "$out/"
echo "package OK"
