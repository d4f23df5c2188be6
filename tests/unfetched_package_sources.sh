#!/bin/sh
# Where Debian's sources cannot be fetched, as without network (here an
# apt-get whose update and source fail so), the Windows build configures
# without reading packages, says so in one line, and fails nothing.
#   unfetched_package_sources.sh CMAKE SOURCE_DIR WORK_DIR
cmake=$1
source=$2
work=$3
apt_get=$(command -v apt-get) || { echo "no apt-get here: nothing to make fail"; exit 77; }
rm -rf "$work" && mkdir -p "$work/bin" || exit 1
cat >"$work/bin/apt-get" <<END
#!/bin/sh
# The system's sources are read as they are; every download fails.
[ "\$1" = indextargets ] && exec "$apt_get" "\$@"
echo "E: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Could not resolve 'deb.debian.org'" >&2
exit 100
END
chmod +x "$work/bin/apt-get"

PATH="$work/bin:$PATH" "$cmake" -S "$source" -B "$work/build" \
  -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-i686.cmake" \
  -DBUILD_TESTING=OFF -DQUIBMAKE_PAGE=OFF >"$work/configure.log" 2>&1
status=$?
said=$(grep "Anki packages" "$work/configure.log")
expected="-- Anki packages: not read (Debian's sources not fetched: apt-get source sqlite3 libzstd libzip zlib failed: E: Failed to fetch http://deb.debian.org/debian/dists/bookworm/InRelease  Could not resolve 'deb.debian.org'); quibcards says so when given one"
failed=0
[ $status -eq 0 ] || { echo "the configure failed ($status):"; cat "$work/configure.log"; failed=1; }
if [ "$said" != "$expected" ]; then
  printf 'the configure said:\n%s\nnot:\n%s\n' "$said" "$expected"
  failed=1
fi
[ ! -e "$work/build/package_libraries.txt" ] || { echo "package_libraries.txt written"; failed=1; }
[ $failed -eq 0 ] && rm -rf "$work"
exit $failed
