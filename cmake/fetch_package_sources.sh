#!/bin/sh
# Fetches Debian's source packages of SQLite, zstd, zlib and libzip into
# DIR with apt-get source, for the builds that compile them with their own
# compiler (cmake/package_sources.cmake), and makes SQLite's amalgamation,
# sqlite3.c, with the host's compiler and tclsh:
#   sh fetch_package_sources.sh DIR
# APT runs on a configuration of its own in DIR: a sources list of deb-src
# lines for the archives and suites of the system's deb lines, its own
# lists and cache. It needs no root and leaves /etc/apt and the system's
# lists as they are. On success DIR/versions.txt holds each source
# package's name and Debian version, one a line; on failure DIR/failed
# holds the reason in one line. Either way the exit status is 0: a build
# without the libraries is a build without package support.
set -u
dir=$1
apt=$dir/apt
sources=$dir/sources
packages="sqlite3 libzstd libzip zlib"

fail() {
  printf '%s\n' "$*" >"$dir/failed"
  exit 0
}

mkdir -p "$dir" || exit 1
rm -f "$dir/failed" "$dir/versions.txt"
command -v apt-get >/dev/null || fail "no apt-get"
command -v dpkg-source >/dev/null || fail "no dpkg-source; apt-get install dpkg-dev"
command -v tclsh >/dev/null || fail "no tclsh for SQLite's amalgamation; apt-get install tcl"
command -v cc >/dev/null || fail "no host C compiler (cc) for SQLite's amalgamation"

rm -rf "$apt" "$sources"
mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial" "$sources"
# The system's deb lines as APT reads them, whichever file and format
# they stand in.
apt-get indextargets --format '$(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' 2>/dev/null |
  awk '$1 == "deb" && NF == 4 { print "deb-src " $2 " " $3 " " $4 }' | sort -u >"$apt/sources.list"
[ -s "$apt/sources.list" ] || fail "no deb line in APT's sources"

# Root's downloads go through APT's sandbox user, who may not enter the
# build folder; this configuration's are the caller's own.
set -- -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d" \
  -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Sandbox::User="$(id -un)" \
  -o Debug::NoLocking=true -o Acquire::Retries=0 -q=2
# A source of the system's that has no deb-src (a vendor's archive) fails
# its part of the update; the others' lists are still read.
apt-get "$@" update >"$apt/update.log" 2>&1
(cd "$sources" && apt-get "$@" source $packages) >"$apt/source.log" 2>&1 ||
  fail "apt-get source $packages failed: $(grep -m1 '^E:' "$apt/source.log" || tail -n1 "$apt/source.log")"

versions=""
for package in $packages; do
  dsc=$(ls "$sources/${package}_"*.dsc 2>/dev/null | head -n1)
  [ -n "$dsc" ] || fail "apt-get source gave no $package"
  version=$(sed -n 's/^Version: //p' "$dsc")
  versions="$versions$package $version
"
done

# The amalgamation, made in a folder of its own; of SQLite's tree only
# it is kept, and of the others their unpacked trees.
sqlite=$(ls -d "$sources"/sqlite3-*/ | head -n1)
made=$dir/sqlite-amalgamation
mkdir -p "$made" "$dir/sqlite"
(cd "$made" && "$sqlite/configure" --disable-tcl >configure.log 2>&1 && make sqlite3.c >make.log 2>&1 &&
  cp sqlite3.c sqlite3.h "$dir/sqlite/") ||
  fail "SQLite's amalgamation (sqlite3.c) failed: see $made"
rm -rf "$made" "$sqlite" "$apt/lists" "$apt/cache"
rm -f "$sources"/*.tar.*
printf '%s' "$versions" >"$dir/versions.txt"
