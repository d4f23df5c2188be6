#!/bin/sh
# Makes the Wine prefix that the Windows tests run in ($WINEPREFIX, or the
# folder given), once, before they start side by side. Exits 77 (skipped)
# where there is no Wine.
prefix=${WINEPREFIX:-$1}
if ! command -v wine >/dev/null 2>&1; then
  echo "Windows tests skipped: Wine is not installed"
  exit 77
fi
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$prefix"
wineboot -i >/dev/null 2>&1
# wineboot returns before the prefix is settled; wait for its server.
wineserver -w
test -f "$prefix/system.reg"
