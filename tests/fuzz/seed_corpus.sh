#!/usr/bin/env bash
# Makes the small valid seed inputs of the archive harnesses with Debian's archivers (and Python
# for the crafted reproducers) into tests/fuzz/corpus. Run again only to renew the seeds; the
# corpus in the repository is what the tests replay.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
corpus=$here/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p src/sub src/empty
printf 'alpha\n' > src/a.txt
printf 'beta beta beta beta beta beta beta\n' > src/sub/b.txt
printf '\x00\x01\x02\x03' > src/sub/c.bin
printf 'nihongo\n' > 'src/日本語.txt'
( cd src
  zip -qr ../a.zip . ; zip -q -0 ../stored.zip a.txt
  7zz a -bd -bso0 ../a.7z . ; 7zz a -bd -bso0 -ms=off -mhc=off ../plain.7z a.txt sub/b.txt
  tar -cf ../a.tar . ; tar -czf ../a.tgz a.txt ; tar -cjf ../a.tbz a.txt ; tar -cJf ../a.txz a.txt
  gzip -c a.txt > ../a.txt.gz
  gcab -c ../a.cab a.txt sub/b.txt 2>/dev/null || true
  bsdtar --format cpio -cf ../a.cpio a.txt )
# The first byte chooses the library: 0 LHA, 1 UnZip, 2 7-Zip, 3 TAR, 4 CAB, 5 RAR, 6 ISO.
seed() {  # library-byte file name
  [ -s "$2" ] || return 0
  for target in archive_listing archive_extraction; do
    { printf "\\x$1"; cat "$2"; } > "$corpus/$target/$3"
  done
}
seed 01 a.zip zip; seed 01 stored.zip stored-zip; seed 02 a.7z 7z
seed 02 plain.7z plain-7z; seed 02 a.zip zip-by-7zip; seed 03 a.tar tar; seed 03 a.tgz tgz
seed 03 a.tbz tbz; seed 03 a.txz txz; seed 03 a.txt.gz gz; seed 03 a.cpio cpio
seed 04 a.cab cab
for f in a.zip stored.zip a.7z plain.7z; do cp "$f" "$corpus/stored_checksums/$f"; done
python3 "$here/crafted_inputs.py" "$corpus"
printf 'x' > "$corpus/lzh_roundtrip/one-byte"
printf 'abcd' > "$corpus/lzh_roundtrip/four-bytes"
head -c 3000 /dev/zero > "$corpus/lzh_roundtrip/zeros"
cp src/sub/b.txt "$corpus/lzh_roundtrip/words"
