#!/bin/sh
# Makes the Wine prefix that the Windows tests run in ($WINEPREFIX, or the
# folder given), once, before they start side by side, and starts the one
# Wine server that they all use; "stop" as the second argument stops it.
# Exits 77 (skipped) where there is no Wine.
prefix=${WINEPREFIX:-$1}
if ! command -v wine >/dev/null 2>&1; then
  echo "Windows tests skipped: Wine is not installed"
  exit 77
fi
# Wine's server keeps its socket in a new folder under TMPDIR where there is
# no /run/user/UID, and leaves it there: in the prefix, it leaves nothing in
# /tmp. Every Wine program of the tests looks for it there too.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  TMPDIR="$prefix/tmp" LC_ALL=C.UTF-8
if [ "$2" = stop ]; then
  wineserver -k 2>/dev/null
  exit 0
fi
mkdir -p "$prefix/tmp"
wineboot -i >/dev/null 2>&1
# wineboot returns before the prefix is settled; wait for its server.
wineserver -w
test -f "$prefix/system.reg" || exit 1
# A server started here, and not by the first program that a test runs:
# it would inherit that test's limits, such as a file size limit, and end
# on them. It stays a minute after its last program, should the stop not
# come.
# Wine's own services start with it here too: started by a test's
# program, they would hold its standard output open for as long as the
# server lives.
wineserver -p60 </dev/null >/dev/null 2>&1
wineboot </dev/null >/dev/null 2>&1
