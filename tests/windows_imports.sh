#!/bin/sh
# The Windows program must run from its folder alone: it may import
# Windows' own system DLLs and nothing else.
objdump=$1
program=$2
imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$imports" ] || { echo "no import table found in $program"; exit 1; }
status=0
for dll in $imports; do
  case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
    kernel32.dll|msvcrt.dll|user32.dll|advapi32.dll|ntdll.dll) echo "imports $dll" ;;
    *) echo "imports $dll, which is no Windows system DLL"; status=1 ;;
  esac
done
exit $status
