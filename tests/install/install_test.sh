#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the installed tree elsewhere (so nothing can
# lean on the install path or the build folder), checks what was installed, then lets the test
# binary look at the copy and starts the installed program itself headless from there.
#   install_test.sh <build folder> <test binary>
set -euo pipefail
build=$1
tests=$2
work=$(mktemp -d)
trap 'kill "${first:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/staged" >/dev/null
mv "$work/staged" "$work/moved"
prefix=$work/moved
fail() { echo "FAIL: $*" >&2; exit 1; }

# The file list: programs, private libraries, stub, manual, man pages, desktop data.
for f in bin/Tarvik bin/tarvik bin/tarvik-tty bin/Rubbex bin/Snibbet bin/Mornel bin/Quandor \
         lib/tarvik/libOstrum.so lib/tarvik/libunlha32.so lib/tarvik/libzip32j.so lib/tarvik/sfx32gui.dat \
         share/doc/tarvik/html/en/index.html share/doc/tarvik/html/ja/index.html share/doc/tarvik/html/style.css \
         share/doc/tarvik/copyright share/doc/tarvik/changelog.gz \
         share/man/man1/tarvik.1.gz share/man/man1/Tarvik.1.gz share/man/man1/rubbex.1.gz \
         share/man/man1/snibbet.1.gz share/man/man1/mornel.1.gz share/man/man1/quandor.1.gz \
         share/applications/tarvik-filer.desktop share/mime/packages/tarvik-filer.xml \
         share/icons/hicolor/48x48/apps/tarvik-filer.png share/icons/hicolor/48x48/mimetypes/tarvik-filer-archive-111.png; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ "$(readlink "$prefix/bin/tarvik")" = Tarvik ] || fail "bin/tarvik is not a link to Tarvik"
# No installed binary may name the build folder or the install folder as a library path.
while IFS= read -r -d '' elf; do
  if head -c 4 "$elf" | grep -q $'\x7fELF'; then
    runpath=$(readelf -d "$elf" | sed -n 's/.*\(RUNPATH\|RPATH\).*\[\(.*\)\]/\2/p')
    case "$runpath" in ''|'$ORIGIN') ;; *) fail "$elf has the library path $runpath" ;; esac
  fi
done < <(find "$prefix/bin" "$prefix/lib" -type f -print0)

# The lookups of the installed layout, through the program's own code.
TARVIK_INSTALLED_PREFIX=$prefix QT_QPA_PLATFORM=offscreen "$tests" --gtest_filter='InstalledProgram.*' \
  | tee "$work/gtest.log" | tail -n 3
grep -q '\[  PASSED  \] 3 tests' "$work/gtest.log" || fail "the installed-layout tests did not all pass"

# The installed program itself, started headless from the copy in a fresh home. A second start
# finds the first through its instance socket and hands over, which the first answers only
# once its window and event loop are up.
mkdir -p "$work/home/.config/Tarvik" "$work/tmp" "$work/list"
stamp=$(sed -n 's/.*TARVIK_SETTINGS_STAMP "\(.*\)".*/\1/p' "$(dirname "$0")/../../config/Version.h")
[ -n "$stamp" ] || fail "no settings stamp"
printf '[Tarvik]\r\nVersion=%s\r\nNotDLLVersionCheck=False\r\nSkipTitle=True\r\n' "$stamp" \
  >"$work/home/.config/Tarvik/Tarvik.Ini"
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_DATA_HOME="$work/home/.local/share" TMPDIR="$work/tmp" QT_QPA_PLATFORM=offscreen \
    "$prefix/bin/Tarvik" "$@"
}
# The loader reports every library it opens, so the log shows where the archivers came from.
LD_DEBUG=files run "$work/list" >"$work/first.log" 2>&1 &
first=$!
for _ in $(seq 1 300); do
  [ -n "$(find "$work/tmp" -type s 2>/dev/null)" ] && break
  kill -0 "$first" 2>/dev/null || fail "the installed program ended at start: $(cat "$work/first.log")"
  read -r -t 0.1 <> <(:) || true
done
[ -n "$(find "$work/tmp" -type s)" ] || fail "the installed program never opened its instance socket"
timeout 60 bash -c "$(declare -f run); work='$work' prefix='$prefix'; run '$work/list'" \
  || fail "the second start did not hand over to the running installed program"
# The start-up report asked the installed archiver libraries for their versions; an up-to-date
# set has nothing to say, which the program records.
grep -q 'NotDLLVersionCheck=True' "$work/home/.config/Tarvik/Tarvik.Ini" || fail "the archiver report did not run"
grep -q "file=$prefix/lib/tarvik/libunlha32.so" "$work/first.log" \
  || fail "the installed program did not load its archiver libraries from $prefix/lib/tarvik"
[ ! -e "$prefix/bin/Tarvik.Ini" ] || fail "the installed program wrote beside itself"
echo "installed program OK under $prefix"
