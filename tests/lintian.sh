#!/bin/sh
# The .deb as Debian's lintian judges it: no error and no warning, with any
# override ignored. Skipped (status 77) where lintian is not installed; it
# brings dpkg-shlibdeps, with which CPack finds the package's dependencies.
#   lintian.sh CPACK NATIVE_BUILD_DIR
set -eu
cpack=$1
native=$2
command -v lintian >/dev/null || { echo "skipped: lintian is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The maintainer that a packager gives with QUIBMAKE_CONTACT, here one of
# the tests' own.
(cd "$native" && "$cpack" -G DEB -B "$work" \
   -D CPACK_DEBIAN_PACKAGE_MAINTAINER="quibmake tests <tests@example.org>") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
set -- "$work"/*.deb
[ -f "$1" ] || { echo "CPack made no .deb"; exit 1; }
status=0
# lintian leaves files of its own in TMPDIR: here, in the folder removed
# at the end.
TMPDIR="$work" lintian --no-override --display-info --fail-on error,warning "$1" >"$work/report" 2>&1 ||
  status=$?
# lintian notes that it runs as root, as the tests do; that note is no tag.
grep -v 'running with root privileges' "$work/report" || true
[ $status -eq 0 ] && echo "lintian: no error and no warning"
exit $status
